#pragma once

namespace core {

// How the user chose a cell of the grid: a press of the mouse button, a key that steps one cell
// (the arrows, Tab and Shift+Tab), or a key that jumps (Page Up and Down, Home and End).
enum class CellChoice { Click, StepKey, JumpKey };

}  // namespace core
