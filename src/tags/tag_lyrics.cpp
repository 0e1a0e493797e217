/*
 * Moves lyrics between the core structures and TagLib's tags in memory, for ID3v2 and for Vorbis
 * comments. The caller opens the file, passes its tag in and must save it after a write, since
 * nothing here reaches the disk. Text crosses as UTF-8 in both directions.
 */
#include "tags/tag_lyrics.h"

#include <taglib/id3v2tag.h>
#include <taglib/synchronizedlyricsframe.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/xiphcomment.h>

#include "core/songs/embedded_lyrics.h"

namespace tags {

namespace {

using TagLib::String;
using TagLib::ID3v2::SynchronizedLyricsFrame;
using TagLib::ID3v2::UnsynchronizedLyricsFrame;

const TagLib::ByteVector kNoLanguage("XXX");

// Without the explicit type TagLib would take the bytes for Latin-1.
String utf8String(const std::string& text) {
    return String(text, String::UTF8);
}

std::string utf8Bytes(const String& text) {
    return text.to8Bit(true);
}

}  // namespace

core::StoredLyrics readId3Lyrics(const TagLib::ID3v2::Tag& tag) {
    core::StoredLyrics stored;
    // The first text that looks like LRC, otherwise the first text.
    for (TagLib::ID3v2::Frame* frame : tag.frameList("USLT")) {
        const auto* lyrics = dynamic_cast<UnsynchronizedLyricsFrame*>(frame);
        if (lyrics == nullptr) continue;
        const std::string text = utf8Bytes(lyrics->text());
        // Of a plain text, an LRC text and a second LRC text, the first LRC text is kept.
        if (stored.text.empty() ||
            (core::isTimedLrcText(text) && !core::isTimedLrcText(stored.text)))
            stored.text = text;
    }
    for (TagLib::ID3v2::Frame* frame : tag.frameList("SYLT")) {
        const auto* synced = dynamic_cast<SynchronizedLyricsFrame*>(frame);
        // Other contents, such as chords, and times counted in MPEG frames are passed over.
        if (synced == nullptr || synced->type() != SynchronizedLyricsFrame::Lyrics ||
            synced->timestampFormat() != SynchronizedLyricsFrame::AbsoluteMilliseconds) {
            continue;
        }
        for (const SynchronizedLyricsFrame::SynchedText& entry : synced->synchedText())
            stored.synced.push_back({entry.time, utf8Bytes(entry.text)});
        // Only the first matching frame counts; entries of several are not mixed.
        break;
    }
    return stored;
}

void writeId3Lyrics(TagLib::ID3v2::Tag& tag, const core::LyricsForSong& lyrics) {
    tag.removeFrames("USLT");
    const TagLib::ID3v2::FrameList synced = tag.frameList("SYLT");  // a copy: frames go
    for (TagLib::ID3v2::Frame* frame : synced) {
        const auto* sylt = dynamic_cast<SynchronizedLyricsFrame*>(frame);
        // The time format is not looked at, so lyrics timed in MPEG frames go too, although
        // readId3Lyrics skips them.
        if (sylt != nullptr && sylt->type() == SynchronizedLyricsFrame::Lyrics)
            tag.removeFrame(frame);
    }

    // addFrame hands the frame to the tag, which deletes it later; it must not be deleted here.
    auto* text = new UnsynchronizedLyricsFrame(String::UTF8);
    text->setLanguage(kNoLanguage);
    text->setText(utf8String(lyrics.lrcText));
    tag.addFrame(text);

    // The old synchronised lyrics are gone by now, so none stay behind that belong to another
    // text.
    if (lyrics.synced.empty()) return;
    auto* timed = new SynchronizedLyricsFrame(String::UTF8);
    timed->setLanguage(kNoLanguage);
    // readId3Lyrics accepts a frame only with this type and the time format set next.
    timed->setType(SynchronizedLyricsFrame::Lyrics);
    timed->setTimestampFormat(SynchronizedLyricsFrame::AbsoluteMilliseconds);
    SynchronizedLyricsFrame::SynchedTextList entries;
    for (const core::TimedText& entry : lyrics.synced)
        entries.append(SynchronizedLyricsFrame::SynchedText(entry.timeMs, utf8String(entry.text)));
    timed->setSynchedText(entries);
    tag.addFrame(timed);
}

core::StoredLyrics readXiphLyrics(const TagLib::Ogg::XiphComment& comment) {
    core::StoredLyrics stored;
    const TagLib::Ogg::FieldListMap& fields = comment.fieldListMap();
    // The order is the preference: UNSYNCEDLYRICS is read only if LYRICS has no value. Of several
    // values the first is taken.
    for (const char* key : {"LYRICS", "UNSYNCEDLYRICS"}) {
        const auto found = fields.find(key);
        if (found != fields.end() && !found->second.isEmpty()) {
            stored.text = utf8Bytes(found->second.front());
            break;
        }
    }
    return stored;
}

void writeXiphLyrics(TagLib::Ogg::XiphComment& comment, const core::LyricsForSong& lyrics) {
    // The last argument replaces all earlier values of the field instead of adding one more.
    comment.addField("LYRICS", utf8String(lyrics.lrcText), true);
    // Without a plain text the old field is removed, or it would keep the words of the former
    // lyrics.
    if (lyrics.plainText.empty()) {
        comment.removeFields("UNSYNCEDLYRICS");
    } else {
        comment.addField("UNSYNCEDLYRICS", utf8String(lyrics.plainText), true);
    }
}

}  // namespace tags
