#pragma once

class QPainter;
class QRect;

// The pictures of the tool-bar buttons, painted so they scale cleanly.
enum class Glyph {
    None,
    OpenFolder,
    Play,
    Stop,
    Pause,
    PreviousSong,
    Back,
    Forward,
    NextSong,
    Save,
    InsertLine,
    DeleteLine,
    Help,
    Exit,
};

// Paints `glyph` centred in `area`, at most `width` x `height` pixels.
void paintGlyph(QPainter& painter, Glyph glyph, const QRect& area, int width, int height,
                bool enabled);
