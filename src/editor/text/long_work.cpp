#include "editor/text/long_work.h"

#include "platform/shell.h"

namespace {
LongWork* Running = nullptr;  // the outermost long work under way
bool CloseHeld = false;
}  // namespace

bool LongWorkRunning() { return Running != nullptr; }

void HoldCloseUntilLongWorkEnds() { CloseHeld = Running != nullptr; }

LongWork::LongWork(Shell* shell, uint64_t total, bool stoppable)
    : Shell_(shell), Outer_(Running), Total_(total), Stoppable_(stoppable) {
  if (Outer_) return;
  Running = this;
  if (Shell_) StartMs_ = Shell_->SteadyMilliseconds();
}

LongWork::~LongWork() {
  if (Outer_) return;
  Running = nullptr;
  if (Shown_) {
    Shell_->ShowProgress(0, 0);
    Shell_->ShowWaitCursor(false);
  }
  if (CloseHeld) {
    CloseHeld = false;
    if (Shell_) Shell_->PostCloseMainWindow();
  }
}

bool LongWork::Advance(uint64_t done) {
  if (Outer_) return !Outer_->Stopped();
  if (Stopped_) return false;
  if (!Shell_) return true;
  if (!Shown_) {
    if (Shell_->SteadyMilliseconds() - StartMs_ < LongWorkShowAfterMs) return true;
    Shown_ = true;
    Shell_->ShowWaitCursor(true);
  }
  // The bar is repainted only when it moves by a whole percent, and then a few times a second:
  // under Wine a repaint cost some 4 ms, and a repaint at each percent made a 10 MB load 8 %
  // slower. Its end is always shown.
  if (done > Total_) done = Total_;
  int percent = Total_ ? int(done * 100 / Total_) : 100;
  if (percent != ShownPercent_) {
    const uint64_t now = Shell_->SteadyMilliseconds();
    if (ShownPercent_ < 0 || done == Total_ || now - PaintedMs_ >= LongWorkBarEveryMs) {
      ShownPercent_ = percent;
      PaintedMs_ = now;
      Shell_->ShowProgress(done, Total_);
    }
  }
  // Asking for the keys costs a round trip to the window system: a few times a second is enough.
  if (Stoppable_) {
    const uint64_t now = Shell_->SteadyMilliseconds();
    if (!Asked_ || now - AskedMs_ >= LongWorkKeysEveryMs) {
      Asked_ = true;
      AskedMs_ = now;
      if (Shell_->EscapePressed()) Stopped_ = true;
    }
  }
  return !Stopped_;
}

bool LongWork::Stopped() const { return Outer_ ? Outer_->Stopped() : Stopped_; }
