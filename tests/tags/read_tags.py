#!/usr/bin/python3
"""Reads a song's lyrics and information with mutagen, a reader independent of TagLib, and
writes each value's UTF-8 bytes to a file of its own in OUTPUT_FOLDER: lyrics (USLT or
LYRICS), plain (UNSYNCEDLYRICS), sylt (one "ms<TAB>hex of the text" line per entry), title,
id3version. Usage: read_tags.py SONG OUTPUT_FOLDER"""
import os
import sys

import mutagen
from mutagen.id3 import ID3
from mutagen.wave import WAVE

song, out = sys.argv[1], sys.argv[2]
os.makedirs(out, exist_ok=True)
values = {"lyrics": "", "plain": "", "sylt": "", "title": "", "id3version": ""}

if song.endswith(".mp3") or song.endswith(".wav"):
    tags = ID3(song) if song.endswith(".mp3") else WAVE(song).tags
    values["id3version"] = "%d.%d" % tags.version[:2]
    uslt = tags.getall("USLT")
    values["lyrics"] = uslt[0].text if uslt else ""
    sylt = tags.getall("SYLT")
    if sylt:
        values["sylt"] = "".join(
            "%d\t%s\n" % (time, text.encode("utf-8").hex()) for text, time in sylt[0].text)
    values["title"] = str(tags.get("TIT2", ""))
else:
    tags = mutagen.File(song).tags
    values["lyrics"] = (tags.get("lyrics") or [""])[0]
    values["plain"] = (tags.get("unsyncedlyrics") or [""])[0]
    values["title"] = (tags.get("title") or [""])[0]

for name, value in values.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(value.encode("utf-8"))
