// Playing input in the layer's common open and save dialogs: a test arms
// the steps, then calls the function that shows the dialog; once a window
// with the dialog's title shows, its list is read and the steps go in as
// the user's input, one step a timer tick (10 ms).  Lines are counted from the top of the list
// as a fresh folder shows it.  Run on the virtual clock (a double click is
// two clicks within 500 ms of the program's time).
#pragma once

#include <string>
#include <vector>

namespace kvtest {

struct DialogStep {
  enum class Kind { Type, Key, ClickLine, DoubleClickLine, ClickControl, Wheel } kind;
  std::string text;  // Type: what is typed
  int value = 0;     // Key: the virtual key; a line's number; a control's id; the wheel's turn
};

inline DialogStep Type(std::string text) { return {DialogStep::Kind::Type, std::move(text), 0}; }
inline DialogStep Key(int vk) { return {DialogStep::Kind::Key, {}, vk}; }
inline DialogStep ClickLine(int line) { return {DialogStep::Kind::ClickLine, {}, line}; }
inline DialogStep DoubleClickLine(int line) { return {DialogStep::Kind::DoubleClickLine, {}, line}; }
inline DialogStep ClickControl(int id) { return {DialogStep::Kind::ClickControl, {}, id}; }
// 120 a notch, negative towards the user (down the list).
inline DialogStep Wheel(int delta) { return {DialogStep::Kind::Wheel, {}, delta}; }

// The ids of the dialog's controls.
constexpr int kDialogOk = 1, kDialogCancel = 2, kDialogHelp = 1038, kDialogTypes = 1136;

// Arms the steps for the next dialog titled `title` on this thread; the
// list's lines as it first showed go to *lines when given.
void play_in_file_dialog(const std::string& title, std::vector<DialogStep> steps,
                         std::vector<std::string>* lines = nullptr);

}  // namespace kvtest
