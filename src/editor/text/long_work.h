// Work that can take long on a large text (a load, a save, a whole-text conversion): once it
// has run for LongWorkShowAfterMs it shows the wait cursor and a progress bar, and from then on
// stoppable work asks after Escape at each step. Short work shows nothing and leaves the keys
// typed meanwhile in the queue.
//
// What Escape stops, and why the rest runs to its end:
//  - stopped: a load and an insert at least as long as the text around it, a code-page switch,
//    a whole-text conversion or cleanup (the block and table commands, multi-replace, the HTML
//    cleanups), replace-all, the undo of a step that kept the whole text before it and that of a
//    block that replaced all of a long text (a paste, a letter, Delete over it). Each computes
//    its new text first and hands it to EditControl::StreamInWhole, which builds it beside the
//    old one and puts it in place only when it is whole, so a stop leaves nothing changed. A
//    print, which changes no text, is stopped too: its job is aborted.
//  - not stopped: a save (it may be the answer to the question before the text goes, and one
//    written into the file itself has overwritten its start by then), an insert into a longer
//    text and a conversion of a part of the text (they stream into the text itself), and the
//    undo of a replaced part.
#pragma once

#include <cstdint>

class Shell;

// Whether long work is under way (a close asked meanwhile must wait for its end).
bool LongWorkRunning();
// A close of the main window asked during long work: once the outermost work ends the close is
// asked for again (posted, so that it comes after the command that ran the work).
void HoldCloseUntilLongWorkEnds();

inline constexpr uint64_t LongWorkShowAfterMs = 250;
// How often the shown bar is repainted at most while it moves (and once more at its end).
inline constexpr uint64_t LongWorkBarEveryMs = 250;
// How often shown stoppable work asks whether Escape was pressed.
inline constexpr uint64_t LongWorkKeysEveryMs = 40;

class LongWork {
 public:
  // total: the work's size in any unit (bytes, as a rule); stoppable: Escape may stop it,
  // which only work that has changed nothing yet may be.
  LongWork(Shell* shell, uint64_t total, bool stoppable);
  ~LongWork();  // the progress bar and the wait cursor go away
  LongWork(const LongWork&) = delete;
  LongWork& operator=(const LongWork&) = delete;

  // done of total so far. False once Escape has stopped the work (and from then on); the
  // caller then undoes what it did. Work within other long work shows nothing of its own and
  // stops with it.
  bool Advance(uint64_t done);
  bool Stopped() const;
  // Whether the cursor and the bar are on screen.
  bool Shown() const { return Shown_; }

 private:
  Shell* Shell_;
  LongWork* Outer_;
  uint64_t Total_;
  uint64_t StartMs_ = 0;
  uint64_t AskedMs_ = 0;
  uint64_t PaintedMs_ = 0;
  bool Asked_ = false;
  int ShownPercent_ = -1;
  bool Stoppable_;
  bool Shown_ = false;
  bool Stopped_ = false;
};
