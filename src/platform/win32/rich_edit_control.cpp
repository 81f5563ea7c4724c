#include "platform/win32/rich_edit_control.h"

#include "engine/codepages/unicode_tables.h"
#include "platform/caret_keys.h"
#include "platform/coloured_rtf.h"
#include "platform/word_break.h"

#include <windows.h>
#include <richedit.h>
#include <richole.h>
#include <tom.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr UINT kCodePages[CodePageModeCount] = {1251, 866, 20866};
constexpr UINT kUtf16 = 1200;
// The text object model's document interface of the control.
constexpr GUID kTextDocumentId = {0x8CC497C0, 0xA1DF, 0x11CE, {0x80, 0x98, 0x00, 0xAA, 0x00, 0x47, 0xBE, 0x5D}};
// A range at the start of the text longer than this goes with its window when a renewal is
// given, if no more than kKeptAfter bytes of the text follow it: those are written anew.
constexpr int32_t kRenewAbove = 8192;
constexpr int32_t kKeptAfter = 4096;
// Text longer than this is written into the control through its stream, not in one message.
constexpr size_t kStreamAbove = 16384;
// How many bytes a search reads from the control at a time.
constexpr int32_t kSearchChunk = 65536;

// One mode's reading of the bytes: the platform's own (MultiByteToWideChar), and the exact way
// back, so that no conversion ever takes a best-fit guess.
struct ModeTable {
  char16_t toUnicode[256] = {};
  int16_t toByte[65536];
  uint8_t fold[256] = {};  // the small-letter form, for finding without regard to case
  bool word[256] = {};     // a letter or a digit, for whole-word finding
};

const ModeTable& Table(uint8_t mode) {
  static std::unique_ptr<ModeTable> tables[CodePageModeCount];
  if (mode >= CodePageModeCount) mode = CodePageAnsi;
  if (!tables[mode]) {
    auto table = std::make_unique<ModeTable>();
    std::fill(std::begin(table->toByte), std::end(table->toByte), int16_t(-1));
    for (int byte = 0; byte < 256; ++byte) {
      char in = char(byte);
      wchar_t out = 0;
      if (byte == 0 || ::MultiByteToWideChar(kCodePages[mode], MB_ERR_INVALID_CHARS, &in, 1, &out, 1) != 1)
        out = wchar_t(byte);
      table->toUnicode[byte] = char16_t(out);
      if (table->toByte[out] < 0) table->toByte[out] = int16_t(byte);
    }
    // Case and word letters by the rules the portable text model uses too.
    for (int byte = 0; byte < 256; ++byte) {
      int16_t folded = table->toByte[CyrillicLatinLower(table->toUnicode[byte])];
      table->fold[byte] = folded >= 0 ? uint8_t(folded) : uint8_t(byte);
      table->word[byte] = IsLetterOrDigitByte(mode, uint8_t(byte));
    }
    tables[mode] = std::move(table);
  }
  return *tables[mode];
}

// Length of the line break that starts at text[i]: 13 13 10 and 13 10 are one break each, a lone
// 13 or 10 is a break of its own; 0 when text[i] starts none.
int BreakLength(std::string_view text, size_t i) {
  if (text[i] == '\n') return 1;
  if (text[i] != '\r') return 0;
  if (i + 1 < text.size() && text[i + 1] == '\n') return 2;
  if (i + 2 < text.size() && text[i + 1] == '\r' && text[i + 2] == '\n') return 3;
  return 1;
}

std::string_view UpToZero(std::string_view text) {
  size_t zero = text.find('\0');
  return zero == std::string_view::npos ? text : text.substr(0, zero);
}

LRESULT Send(HWND__* window, UINT message, WPARAM w = 0, LPARAM l = 0) { return ::SendMessageA(window, message, w, l); }

// Stands between the control's UTF-16 stream-in and the caller's byte stream. It keeps the
// caller's protocol (the caller is asked for as many bytes as the control asks characters) and
// holds back 13s at the end of a chunk: the control would split a 13 10 that falls on a chunk
// boundary into two breaks.
struct InPump {
  InPump(EditStream* stream, uint8_t code, int64_t limit) : caller(stream), mode(code), room(limit) {}
  EditStream* caller;
  uint8_t mode;
  std::string before, after;  // whole breaks put back at the seams of a selection
  int64_t room;               // bytes the caller may still give (the limit)
  // Characters the control may still take in this message.
  int64_t budget = INT64_MAX;
  std::string pending;
  bool ended = false;
  bool cut = false;  // the caller had more than the limit let in
  int32_t taken = 0;

  static DWORD CALLBACK Pull(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
    auto* pump = reinterpret_cast<InPump*>(cookie);
    *done = 0;
    LONG wanted = LONG(std::min<int64_t>(size / 2, pump->budget));
    if (wanted <= 0) return 0;
    if (!pump->before.empty()) {
      pump->pending = std::move(pump->before);
      pump->before.clear();
    }
    auto ready = [&] {
      if (pump->ended) return pump->pending.size();
      size_t keep = 0;
      while (keep < 2 && keep < pump->pending.size() && pump->pending[pump->pending.size() - 1 - keep] == '\r') ++keep;
      return pump->pending.size() - keep;
    };
    while (!pump->ended && ready() == 0) {
      int32_t ask = int32_t(std::min<int64_t>(wanted, pump->room));
      if (ask <= 0) {
        // At the limit: whether the caller had more than the control may take.
        char probe = 0;
        int32_t more = 0;
        const uint32_t stop = pump->caller->Callback(pump->caller->Cookie, &probe, 1, &more);
        if (stop) {
          pump->caller->Error = stop;
          return stop;
        }
        pump->cut = more > 0;
      }
      int32_t given = 0;
      std::string chunk(size_t(std::max(ask, 1)), '\0');
      uint32_t stop = ask > 0 ? pump->caller->Callback(pump->caller->Cookie, chunk.data(), ask, &given) : 0;
      if (stop) {
        pump->caller->Error = stop;
        return stop;
      }
      given = std::clamp(given, 0, ask);
      if (given == 0) {
        pump->ended = true;
        pump->pending += pump->after;
        break;
      }
      pump->room -= given;
      pump->taken += given;
      pump->pending.append(chunk.data(), size_t(given));
    }
    size_t count = std::min<size_t>(ready(), size_t(wanted));
    pump->budget -= int64_t(count);
    std::u16string text = RichEditControl::ToUnicode(pump->mode, std::string_view(pump->pending).substr(0, count));
    std::memcpy(buffer, text.data(), count * 2);
    pump->pending.erase(0, count);
    *done = LONG(count * 2);
    return 0;
  }
};

// Stands between the control's UTF-16 stream-out and the caller's byte stream.
struct OutPump {
  OutPump(EditStream* stream, uint8_t code, bool text) : caller(stream), mode(code), convert(text) {}
  EditStream* caller;
  uint8_t mode;
  std::string odd;  // half a character left over from a chunk
  int32_t given = 0;
  bool convert;

  static DWORD CALLBACK Push(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
    auto* pump = reinterpret_cast<OutPump*>(cookie);
    *done = size;
    std::string bytes;
    if (pump->convert) {
      pump->odd.append(reinterpret_cast<const char*>(buffer), size_t(size));
      size_t characters = pump->odd.size() / 2;
      std::u16string text(characters, u'\0');
      std::memcpy(text.data(), pump->odd.data(), characters * 2);
      pump->odd.erase(0, characters * 2);
      bytes = RichEditControl::ToBytes(pump->mode, text);
    } else {
      bytes.assign(reinterpret_cast<const char*>(buffer), size_t(size));
    }
    size_t offered = 0;
    while (offered < bytes.size()) {
      int32_t count = int32_t(bytes.size() - offered), took = 0;
      uint32_t stop = pump->caller->Callback(pump->caller->Cookie, bytes.data() + offered, count, &took);
      if (stop) {
        pump->caller->Error = stop;
        return stop;
      }
      took = std::clamp(took, 0, count);
      if (took == 0) return 1;  // the caller takes nothing more: end the stream
      offered += size_t(took);
      pump->given += took;
    }
    return 0;
  }
};

}  // namespace

std::u16string RichEditControl::ToUnicode(uint8_t mode, std::string_view bytes) {
  const ModeTable& table = Table(mode);
  std::u16string text(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i) text[i] = table.toUnicode[uint8_t(bytes[i])];
  return text;
}

std::string RichEditControl::ToBytes(uint8_t mode, std::u16string_view text) {
  const ModeTable& table = Table(mode);
  std::string bytes(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    int16_t byte = table.toByte[text[i]];
    bytes[i] = byte >= 0 ? char(byte) : '?';
  }
  return bytes;
}

RichEditControl::RichEditControl(HWND__* window) : window_(window) {
  Attach();
  limit_ = uint32_t(Send(window_, EM_GETLIMITTEXT));
}

void RichEditControl::Attach() {
  IRichEditOle* ole = nullptr;
  if (Send(window_, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)) && ole) {
    void* document = nullptr;
    if (SUCCEEDED(ole->QueryInterface(kTextDocumentId, &document))) document_ = static_cast<ITextDocument*>(document);
    ole->Release();
  }
  // The control keeps many undo steps here; the contract has exactly one.
  Send(window_, EM_SETUNDOLIMIT, 1);
}

bool RichEditControl::Renew(int32_t keptFrom) {
  if (!renewal_) return false;
  const std::string kept = ReadBytes(keptFrom, GetTextLength());
  // The new window shows its text as the old one showed the start of its text.
  SendSelection(0, 1);
  CHARFORMATA start{};
  start.cbSize = sizeof start;
  Send(window_, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&start));
  CHARFORMATA standard{};
  standard.cbSize = sizeof standard;
  Send(window_, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&standard));
  const LRESULT events = Send(window_, EM_GETEVENTMASK);
  ITextDocument* document = document_;
  document_ = nullptr;
  HWND__* renewed = renewal_(window_);
  if (!renewed) {
    document_ = document;
    return false;
  }
  if (document) document->Release();
  window_ = renewed;
  Attach();
  Send(window_, EM_EXLIMITTEXT, 0, LPARAM(limit_));
  if (backgroundSet_) Send(window_, EM_SETBKGNDCOLOR, 0, LPARAM(background_));
  if (hideSelection_ >= 0) Send(window_, EM_HIDESELECTION, WPARAM(hideSelection_), 1);
  Send(window_, EM_SETEVENTMASK, 0, events);
  Send(window_, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&standard));
  Send(window_, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&start));
  if (!redraw_) Send(window_, WM_SETREDRAW, FALSE);
  if (!kept.empty()) {
    WriteBytesOverSelection(kept);
    SendSelection(0, 0);
  }
  // Setting the format was an undo step of the new window's own.
  Send(window_, EM_EMPTYUNDOBUFFER);
  // The whole text went: a change, as deleting it would have been.
  Send(window_, EM_SETMODIFY, TRUE);
  return true;
}

RichEditControl::~RichEditControl() {
  if (document_) document_->Release();
}

// --- Reading -------------------------------------------------------------------------------

std::u16string RichEditControl::ReadUnicode(int32_t start, int32_t end) {
  if (start >= end) return {};
  if (!document_) {
    // Without the text object model: the whole text, cut to the range.
    std::u16string all = DisplayedText();
    return all.substr(size_t(start), size_t(end - start));
  }
  // A range read through the text object model moves neither the selection nor the view.
  ITextRange* range = nullptr;
  std::u16string text;
  if (SUCCEEDED(document_->Range(start, end, &range)) && range) {
    BSTR chars = nullptr;
    if (SUCCEEDED(range->GetText(&chars)) && chars) {
      text.assign(reinterpret_cast<const char16_t*>(chars), ::SysStringLen(chars));
      ::SysFreeString(chars);
    }
    range->Release();
  }
  if (text.size() > size_t(end - start)) text.resize(size_t(end - start));
  return text;
}

std::string RichEditControl::ReadBytes(int32_t start, int32_t end) { return ToBytes(mode_, ReadUnicode(start, end)); }

int32_t RichEditControl::GetTextLength() {
  GETTEXTLENGTHEX how{GTL_NUMCHARS | GTL_PRECISE, kUtf16};
  return int32_t(Send(window_, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&how)));
}

std::u16string RichEditControl::DisplayedText() {
  int32_t length = GetTextLength();
  std::u16string text(size_t(length) + 1, u'\0');
  GETTEXTEX how{};
  how.cb = DWORD((length + 1) * 2);
  how.flags = GT_DEFAULT;
  how.codepage = kUtf16;
  LRESULT got = Send(window_, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&how), reinterpret_cast<LPARAM>(text.data()));
  text.resize(size_t(std::clamp<LRESULT>(got, 0, length)));
  return text;
}

std::string RichEditControl::GetSelText() {
  CharRange selection = ExGetSel();
  return ReadBytes(selection.cpMin, selection.cpMax);
}

std::string RichEditControl::GetTextRange(CharRange range) {
  CharRange clamped = Clamp(range, GetTextLength());
  return ReadBytes(clamped.cpMin, clamped.cpMax);
}

std::string RichEditControl::GetText(int32_t capacity) {
  if (capacity <= 0) return {};
  return ReadBytes(0, std::min(GetTextLength(), capacity - 1));
}

// --- Selection -----------------------------------------------------------------------------

CharRange RichEditControl::Clamp(CharRange range, int32_t length) const {
  int32_t start = std::clamp(range.cpMin, 0, length);
  int32_t end = range.cpMax < 0 ? length : std::min(range.cpMax, length);
  if (start > end) std::swap(start, end);
  return {start, end};
}

CharRange RichEditControl::ExGetSel() {
  CHARRANGE selection{};
  Send(window_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  // The control may end a selection two beyond the text (its hidden last break).
  return Clamp({selection.cpMin, selection.cpMax}, GetTextLength());
}

void RichEditControl::SendSelection(int32_t start, int32_t end) {
  CHARRANGE selection{start, end};
  Send(window_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
}

void RichEditControl::ExSetSel(CharRange range) {
  int32_t length = GetTextLength();
  // An end of -1 or beyond the text is sent as the length: the control's own end is two more.
  // A negative start is sent as 0: the control would keep the old caret instead.
  int32_t start = std::clamp(range.cpMin, 0, length);
  int32_t end = range.cpMax < 0 ? length : std::min(range.cpMax, length);
  SendSelection(start, end);
}

void RichEditControl::SetSel(int32_t start, int32_t end) {
  int32_t length = GetTextLength();
  Send(window_, EM_SETSEL, WPARAM(std::clamp(start, 0, length)), LPARAM(end < 0 ? length : std::min(end, length)));
}

namespace {

UINT VirtualKeyOf(ControlKey key) {
  switch (key) {
    case ControlKey::Left:
      return VK_LEFT;
    case ControlKey::Right:
      return VK_RIGHT;
    case ControlKey::Up:
      return VK_UP;
    case ControlKey::Down:
      return VK_DOWN;
    case ControlKey::Home:
      return VK_HOME;
    case ControlKey::End:
      return VK_END;
    case ControlKey::PageUp:
      return VK_PRIOR;
    case ControlKey::PageDown:
      return VK_NEXT;
    case ControlKey::Delete:
      return VK_DELETE;
    case ControlKey::Backspace:
      break;
  }
  return VK_BACK;
}

void HoldKey(BYTE* state, int key, bool held) { state[key] = BYTE(held ? state[key] | 0x80 : state[key] & ~0x80); }

}  // namespace

void RichEditControl::PressKey(ControlKey key, bool shift, bool ctrl) {
  const CharRange before = ExGetSel();
  SendKey(VirtualKeyOf(key), shift, ctrl);
  if (ctrl && (key == ControlKey::Left || key == ControlKey::Right))
    MoveByWord(before, key == ControlKey::Right, shift);
  else
    KeepSelectionOutOfBreaks(before, MovesForward(key));
}

// The control's own word steps under Wine land one word too far after a line break and beyond
// the text at its end; the caret goes where the shared word rule says instead. The control's
// step still tells which end of a selection the caret was at: the end it moved.
void RichEditControl::MoveByWord(CharRange before, bool forward, bool shift) {
  CHARRANGE now{};
  Send(window_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&now));
  int32_t from = forward ? before.cpMax : before.cpMin, anchor = forward ? before.cpMin : before.cpMax;
  if (before.cpMin == before.cpMax) {
    from = anchor = before.cpMin;
  } else if (shift) {
    // The end that stayed is the anchor (when the caret crossed it, the other end is there now).
    const bool minStayed = now.cpMin == before.cpMin || now.cpMax == before.cpMin;
    const bool maxStayed = now.cpMax == before.cpMax || now.cpMin == before.cpMax;
    if (maxStayed && !minStayed) from = before.cpMin, anchor = before.cpMax;
    if (minStayed && !maxStayed) from = before.cpMax, anchor = before.cpMin;
  } else if (forward ? now.cpMin < before.cpMax : now.cpMin > before.cpMin) {
    // A collapsed selection: a step that ended short of the far end began at the near one.
    std::swap(from, anchor);
  }
  const int32_t to = FindWordBreak(forward ? WB_MOVEWORDRIGHT : WB_MOVEWORDLEFT, from);
  if (!shift || to == anchor) {
    SendSelection(to, to);
  } else if (to > anchor) {
    SendSelection(anchor, to);  // the control puts the caret at the greater end
  } else {
    // The caret at the smaller end: the control's own steps from the anchor, a byte at a time.
    SendSelection(anchor, anchor);
    for (int32_t step = anchor; step > to; --step) SendKey(VK_LEFT, true, false);
  }
}

void RichEditControl::SendKey(unsigned virtualKey, bool shift, bool ctrl) {
  // The control asks the keyboard state for Shift and Ctrl while it handles the key.
  BYTE saved[256] = {}, state[256] = {};
  ::GetKeyboardState(saved);
  std::memcpy(state, saved, sizeof state);
  HoldKey(state, VK_SHIFT, shift);
  HoldKey(state, VK_LSHIFT, shift);
  HoldKey(state, VK_CONTROL, ctrl);
  HoldKey(state, VK_LCONTROL, ctrl);
  ::SetKeyboardState(state);
  const LPARAM keyData = LPARAM(1 | (::MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC) << 16));
  auto own = reinterpret_cast<WNDPROC>(::GetClassLongPtrA(window_, GCLP_WNDPROC));
  ::CallWindowProcA(own, window_, WM_KEYDOWN, virtualKey, keyData);
  ::SetKeyboardState(saved);
}

void RichEditControl::KeepSelectionOutOfBreaks(CharRange before, bool forward) {
  CHARRANGE now{};
  Send(window_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&now));
  const int32_t length = GetTextLength();
  // Which end moved: a key moves one end of a selection; from a caret, the one it went to.
  int32_t anchor = now.cpMin, active = now.cpMax;
  if (now.cpMin == now.cpMax)
    anchor = active = now.cpMin;
  else if (now.cpMax == before.cpMax && now.cpMin != before.cpMin)
    std::swap(anchor, active);
  else if (!(now.cpMin == before.cpMin && now.cpMax != before.cpMax) && !forward)
    std::swap(anchor, active);
  auto outside = [&](int32_t position, bool ahead) {
    if (position <= 0 || position >= length) return position;
    const int32_t from = std::max(position - 2, 0);
    return PositionOutsideBreak(ReadBytes(from, std::min(position + 2, length)), position - from, position, ahead);
  };
  // The control lets its caret go past its hidden last break, and its select-all takes it in.
  const int32_t newActive = std::min(outside(active, forward), length);
  const int32_t newAnchor = anchor == active ? newActive : std::min(anchor, length);
  if (newActive == active && newAnchor == anchor) return;
  if (newAnchor == newActive) {
    SendSelection(newActive, newActive);
  } else if (newActive > newAnchor) {
    SendSelection(newAnchor, newActive);  // the control puts the caret at the greater end
  } else {
    // The caret at the smaller end can only be moved there by the control's own keys: a
    // character further, once for each byte left to pass.
    int32_t step = active;
    if (newAnchor != anchor) {
      SendSelection(newAnchor, newAnchor);
      step = newAnchor;
    }
    for (; step != newActive; step += step < newActive ? 1 : -1) SendKey(step < newActive ? VK_RIGHT : VK_LEFT, true, false);
  }
}

// Only whether something is selected: the control's own EM_SELECTIONTYPE walks every character
// of the selection (it answers 5 for (0, 2) on an empty text), and the toolbar asks at every idle
// moment — over a selected 3 MB text the editor stopped answering altogether.
int RichEditControl::SelectionType() {
  CharRange selection = ExGetSel();
  return selection.cpMin == selection.cpMax ? 0 : SEL_TEXT;
}

// --- Lines and the view --------------------------------------------------------------------

int32_t RichEditControl::ExLineFromChar(int32_t position) {
  // Beyond the end the control counts its hidden last break as a line.
  int32_t clamped = std::clamp(position, 0, GetTextLength());
  return int32_t(Send(window_, EM_EXLINEFROMCHAR, 0, clamped));
}

int32_t RichEditControl::LineIndex(int32_t line) { return int32_t(Send(window_, EM_LINEINDEX, WPARAM(line))); }

int32_t RichEditControl::LineLength(int32_t position) {
  int32_t clamped = std::clamp(position, 0, GetTextLength());
  return int32_t(Send(window_, EM_LINELENGTH, WPARAM(clamped)));
}

int32_t RichEditControl::GetLineCount() {
  // EM_GETLINECOUNT misses the last line after a trailing lone 13; the line of the end does not.
  return ExLineFromChar(GetTextLength()) + 1;
}

int32_t RichEditControl::GetFirstVisibleLine() { return int32_t(Send(window_, EM_GETFIRSTVISIBLELINE)); }

void RichEditControl::LineScroll(int32_t lines) { Send(window_, EM_LINESCROLL, 0, lines); }

// --- Changing the text ---------------------------------------------------------------------

bool RichEditControl::LoneCrBefore(int32_t position) {
  // A selection never ends inside a break (the control moves such an end to the break's start),
  // so a 13 just before it is a break of its own.
  return position > 0 && ReadBytes(position - 1, position) == "\r";
}

std::string RichEditControl::BreakStartingAt(int32_t position, int32_t length) {
  if (position >= length) return {};
  std::string bytes = ReadBytes(position, std::min(length, position + 3));
  return bytes.substr(0, size_t(BreakLength(bytes, 0)));
}

bool RichEditControl::ReadsAlikeThroughAnsi(std::string_view bytes) const {
  static const bool ansiIs1251 = ::GetACP() == kCodePages[CodePageAnsi];
  if (mode_ == CodePageAnsi && ansiIs1251) return true;
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uint8_t(c) < 0x80; });
}

void RichEditControl::WriteBytesOverSelection(std::string_view bytes) {
  if (bytes.size() > kStreamAbove) {
    // A long text given to the control in one message costs it time that grows faster than the
    // text (2 MB: 9.3 s by EM_REPLACESEL, 1.2 s streamed in; 10 MB: minutes against 4.7 s).
    struct Source {
      std::string_view rest;
      static uint32_t Give(uintptr_t cookie, char* buffer, int32_t count, int32_t* done) {
        auto* source = reinterpret_cast<Source*>(cookie);
        size_t n = std::min(source->rest.size(), size_t(std::max(count, 0)));
        std::memcpy(buffer, source->rest.data(), n);
        source->rest.remove_prefix(n);
        *done = int32_t(n);
        return 0;
      }
    } source{bytes};
    EditStream stream{reinterpret_cast<uintptr_t>(&source), 0, Source::Give};
    InPump pump(&stream, mode_, INT64_MAX);
    EDITSTREAM descriptor{reinterpret_cast<DWORD_PTR>(&pump), 0, InPump::Pull};
    Send(window_, EM_STREAMIN, SF_TEXT | SF_UNICODE | SFF_SELECTION, reinterpret_cast<LPARAM>(&descriptor));
    Send(window_, EM_EMPTYUNDOBUFFER);
    Send(window_, EM_SETMODIFY, TRUE);
  } else if (ReadsAlikeThroughAnsi(bytes)) {
    // The ANSI message reads these bytes as the mode does, and here costs a tenth of
    // EM_SETTEXTEX without ST_KEEPUNDO (0.3 ms against 2 ms in a 300 KB text).
    const std::string terminated(bytes);
    Send(window_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(terminated.c_str()));
  } else {
    WriteOverSelection(ToUnicode(mode_, bytes), false);
  }
}

void RichEditControl::WriteOverSelection(std::u16string_view text, bool undoable) {
  std::u16string terminated(text);
  // Without ST_KEEPUNDO the control empties its undo, as EM_REPLACESEL(0) does, but it also
  // clears the modified flag: a change sets it.
  SETTEXTEX how{DWORD(ST_SELECTION | (undoable ? ST_KEEPUNDO : 0)), kUtf16};
  Send(window_, EM_SETTEXTEX, reinterpret_cast<WPARAM>(&how), reinterpret_cast<LPARAM>(terminated.c_str()));
  if (!undoable) Send(window_, EM_SETMODIFY, TRUE);
}

bool RichEditControl::GoesWithItsWindow(int32_t from, int32_t to) {
  return renewal_ && from == 0 && to > kRenewAbove && GetTextLength() - to <= kKeptAfter;
}

bool RichEditControl::SelectionGoesWithItsWindow() {
  CharRange selection = ExGetSel();
  return GoesWithItsWindow(selection.cpMin, selection.cpMax);
}

std::optional<RichEditControl::KeptStep> RichEditControl::RenewKeepingStep(int32_t from, int32_t to, int32_t caret) {
  if (!GoesWithItsWindow(from, to)) return std::nullopt;
  KeptStep step{ReadBytes(0, GetTextLength()), caret};
  if (!Renew(to)) return std::nullopt;
  return step;
}

bool RichEditControl::ReplaceWithItsWindow(int32_t from, int32_t to, std::string_view text) {
  std::optional<KeptStep> step = RenewKeepingStep(from, to, to);
  if (!step) return false;
  ReplaceRange(from, from, text, false);
  kept_ = std::move(step);
  return true;
}

int32_t RichEditControl::DeleteTail(int32_t from, int32_t to) {
  // Deleting a long range at once costs this control time that grows faster than the range
  // (300 KB: 6 s at once, 0.4 s in 4 KB pieces from the end), so all but the first piece go
  // piece by piece from the end. Each piece forgets the undo. A whole long text goes with its
  // window, which is faster still (1 MB: 7 s in pieces, 0.02 s with the window).
  constexpr int32_t kPiece = 4096;
  if (GoesWithItsWindow(from, to) && Renew(to)) return from;
  while (to - from > 2 * kPiece) {
    SendSelection(to - kPiece, to);
    WriteOverSelection(u"", false);
    to = ExGetSel().cpMin;  // a piece that starts inside a break starts at the break
  }
  return to;
}

void RichEditControl::ReplaceRange(int32_t start, int32_t end, std::string_view text, bool undoable) {
  // Either change is newer than a kept step, or forgets the undo.
  ForgetKeptStep();
  int32_t length = GetTextLength();
  // The control keeps the breaks it was given as they were split then: a 10 inserted after a
  // lone 13 stays a second break. So a lone 13 before the range and a break after it that the
  // new text could join are replaced too, and the control splits the seam afresh.
  int32_t from = start, to = end;
  std::string middle;
  if (LoneCrBefore(start)) {
    from = start - 1;
    middle.assign(1, '\r');
  }
  middle.append(text);
  std::string right;
  if (!middle.empty() && middle.back() == '\r') {
    right = BreakStartingAt(to, length);
    if (!right.empty() && right[0] != '\n' && right != "\r\n") right.clear();
    to += int32_t(right.size());
  }
  if (middle.empty() && from == to) return;
  if (!undoable) to = DeleteTail(from, to);
  SendSelection(from, to);
  std::string bytes = middle + right;
  if (undoable)
    WriteOverSelection(ToUnicode(mode_, bytes), true);
  else
    WriteBytesOverSelection(bytes);
  if (!right.empty()) SendSelection(start + int32_t(text.size()), start + int32_t(text.size()));
}

void RichEditControl::ReplaceSel(bool undoable, std::string_view text) {
  text = UpToZero(text);
  CharRange selection = ExGetSel();
  // The control ignores its limit for inserted text; the contract cuts what would not fit.
  int64_t room = int64_t(limit_) - (GetTextLength() - (selection.cpMax - selection.cpMin));
  if (room < int64_t(text.size())) text = text.substr(0, size_t(std::max<int64_t>(room, 0)));
  // A long text replaced inside its window is first deleted there: 1 MB took 50 s.
  if (undoable && ReplaceWithItsWindow(selection.cpMin, selection.cpMax, text)) return;
  ReplaceRange(selection.cpMin, selection.cpMax, text, undoable);
}

void RichEditControl::Clear() {
  CharRange selection = ExGetSel();
  if (ReplaceWithItsWindow(selection.cpMin, selection.cpMax, {})) return;
  // The same replacement as ReplaceSel, so that breaks meeting at the seam are split afresh.
  ReplaceRange(selection.cpMin, selection.cpMax, {}, true);
}

void RichEditControl::ForgetKeptStep() { kept_.reset(); }

void RichEditControl::SetText(std::string_view text) {
  ForgetKeptStep();
  text = UpToZero(text);
  DeleteTail(0, GetTextLength());
  ::SetWindowTextA(window_, "");
  if (!text.empty()) {
    WriteBytesOverSelection(text);
    SendSelection(0, 0);
  }
  // As WM_SETTEXT: unmodified, nothing to undo, caret at the start.
  Send(window_, EM_EMPTYUNDOBUFFER);
  Send(window_, EM_SETMODIFY, FALSE);
}

// --- Finding -------------------------------------------------------------------------------

int32_t RichEditControl::FindWordBreak(int code, int32_t position) {
  // The control answers 0 here; the shared rule runs over bytes read in small windows.
  constexpr int32_t kWindow = 256;
  int32_t length = GetTextLength();
  int32_t windowStart = 0;
  std::string window;
  auto byteAt = [&](int32_t at) -> uint8_t {
    if (window.empty() || at < windowStart || at >= windowStart + int32_t(window.size())) {
      windowStart = std::max(0, at - kWindow / 2);
      window = ReadBytes(windowStart, std::min(length, windowStart + kWindow));
    }
    return uint8_t(window[size_t(at - windowStart)]);
  };
  return FindWordBoundary(code, position, length, byteAt);
}

int32_t RichEditControl::FindText(uint32_t flags, CharRange range, std::string_view pattern) {
  // The control's finder folds only a-z; the contract folds the Cyrillic letters too, so the
  // search runs here over text read in chunks.
  int32_t length = GetTextLength();
  int32_t low = std::clamp(range.cpMin, 0, length);
  int32_t high = range.cpMax < 0 ? length : std::min(range.cpMax, length);
  int32_t size = int32_t(pattern.size());
  if (size == 0 || high - low < size) return -1;
  const ModeTable& table = Table(mode_);
  bool matchCase = flags & FR_MATCHCASE;
  bool wholeWord = flags & FR_WHOLEWORD;
  std::string key(pattern);
  if (!matchCase)
    for (char& c : key) c = char(table.fold[uint8_t(c)]);

  for (int32_t first = low; first + size <= high;) {
    // Matches starting in [first, last] are looked at in this round, with one byte either side.
    int32_t last = std::min(high - size, first + kSearchChunk);
    int32_t readFrom = std::max(0, first - 1);
    int32_t readTo = std::min(length, last + size + 1);
    std::string text = ReadBytes(readFrom, readTo);
    if (int32_t(text.size()) < readTo - readFrom) return -1;  // the control gave less than it holds
    if (!matchCase)
      for (char& c : text) c = char(table.fold[uint8_t(c)]);
    for (int32_t at = first; at <= last; ++at) {
      const char* here = text.data() + (at - readFrom);
      if (here[0] != key[0] || std::memcmp(here, key.data(), size_t(size)) != 0) continue;
      if (wholeWord) {
        if (at > 0 && table.word[uint8_t(here[-1])]) continue;
        if (at + size < length && table.word[uint8_t(here[size])]) continue;
      }
      return at;
    }
    first = last + 1;
  }
  return -1;
}

// --- Streams -------------------------------------------------------------------------------

namespace {}  // namespace

// What Wine's control was measured to take (bench/control_memory_wine.sh), with a margin: so
// much a character, so much a paragraph, and so much more wherever the text changes between
// Latin letters, Cyrillic letters, digits and the other signs (punctuation, box drawing), since
// the control lays each stretch of one kind out as a run of its own; blanks go with either
// side. With word wrap, every row a paragraph wraps to beyond its first costs about as much as
// the paragraph is long again, as measured for paragraphs of 400 to 8,000 characters; a longer
// one does not go on growing so (a paragraph of 220 KB was wrapped in the 32-bit build), so a
// row is counted as if its paragraph were 8,000 characters at most.
// Measured: 31.6 B, 2,216 B, 662 B and 28.5 B in the 32-bit build, 31.4 B, 2,582 B, 760 B and
// 28.6 B in the 64-bit one.
constexpr uint64_t kMemoryPerCharacter = sizeof(void*) == 4 ? 36 : 40;
constexpr uint64_t kMemoryPerParagraph = sizeof(void*) == 4 ? 2400 : 2800;
constexpr uint64_t kMemoryPerScriptChange = sizeof(void*) == 4 ? 720 : 820;
constexpr uint64_t kMemoryPerWrappedCharacter = sizeof(void*) == 4 ? 32 : 32;
constexpr uint64_t kWrapMeasuredUpTo = 8000;

uint64_t RichEditControl::MemoryNeededFor(uint8_t mode, std::string_view text, int32_t rowWidth) {
  enum Kind : uint8_t { Blank, Latin, Cyrillic, Digit, Other, Break };
  Kind kinds[256];
  const ModeTable& table = Table(mode);
  for (int byte = 0; byte < 256; ++byte) {
    char16_t c = table.toUnicode[byte];
    kinds[byte] = c == u'\r' || c == u'\n'                                 ? Break
                  : c == u' ' || c == u'\t'                                ? Blank
                  : (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ? Latin
                  : c >= u'0' && c <= u'9'                               ? Digit
                  : c >= 0x400 && c <= 0x4FF                             ? Cyrillic
                                                                         : Other;
  }
  uint64_t changes = 0, paragraphs = 1, wrapped = 0;
  uint64_t paragraph = 0;  // characters of the paragraph so far
  const uint64_t width = rowWidth > 0 ? uint64_t(rowWidth) : 0;
  const auto endParagraph = [&] {
    if (width && paragraph > width) wrapped += (paragraph - 1) / width * std::min(paragraph, kWrapMeasuredUpTo);
    paragraph = 0;
  };
  Kind last = Blank;
  char before = 0;
  for (char byte : text) {
    const Kind kind = kinds[uint8_t(byte)];
    if (kind == Break) {
      // 13 10 is one break, as the control holds it.
      if (!(byte == '\n' && before == '\r')) {
        ++paragraphs;
        endParagraph();
      }
    } else {
      ++paragraph;
      if (kind != Blank) {
        changes += last != Blank && kind != last;
        last = kind;
      }
    }
    before = byte;
  }
  endParagraph();
  return uint64_t(text.size()) * kMemoryPerCharacter + paragraphs * kMemoryPerParagraph +
         changes * kMemoryPerScriptChange + wrapped * kMemoryPerWrappedCharacter;
}

int32_t RichEditControl::RowWidth() {
  // Without a horizontal scroll the control wraps at its edge.
  if (::GetWindowLongPtrA(window_, GWL_STYLE) & ES_AUTOHSCROLL) return 0;
  RECT client{};
  ::GetClientRect(window_, &client);
  // Characters a row by the font's height, as if every one were as wide as a fixed-pitch
  // font's (more rows than a proportional font gives, so never less memory than it takes).
  const CharFormat format = GetCharFormat(SCF_DEFAULT);
  HDC dc = ::GetDC(window_);
  const int dpi = dc ? ::GetDeviceCaps(dc, LOGPIXELSX) : 96;
  if (dc) ::ReleaseDC(window_, dc);
  const int64_t em = std::max<int64_t>(int64_t(format.Height > 0 ? format.Height : 200) * dpi / 1440, 4);
  return int32_t(std::max<int64_t>(int64_t(client.right - client.left) * 10 / (em * 6), 8));
}

bool RichEditControl::HasRoomFor(std::string_view text, uint8_t mode, bool replacing) {
  MEMORYSTATUSEX memory{};
  memory.dwLength = sizeof memory;
  if (!::GlobalMemoryStatusEx(&memory)) return true;
  constexpr uint64_t reserve = 128ull << 20;  // for everything else the program does meanwhile
  uint64_t room = std::min(memory.ullAvailVirtual, memory.ullAvailPageFile);
  // What the text that goes frees, at the least (its window goes with it when it is long): its
  // characters, and its paragraphs where rows are paragraphs.
  if (replacing) {
    room += uint64_t(GetTextLength()) * kMemoryPerCharacter;
    if (!RowWidth()) room += uint64_t(GetLineCount()) * kMemoryPerParagraph;
  }
  const uint64_t needed = MemoryNeededFor(mode, text, RowWidth());
  // Beside a text that stays, a quarter more: what the control keeps was measured after the
  // text was in, and a 10 MB text read as DOS 866 ran out with 120 MB more than that to spare.
  return needed + (replacing ? 0 : needed / 4) + reserve <= room;
}

// One line of real prose, Latin and Cyrillic words mixed, measured in Wine's control (the same
// in both builds, bench/long_line_wine.sh). With word wrap: 256 KB laid out in 0.4 s, 1 MB in
// 3.8 s, 1.5 MB in 5.9 s, but 2 MB of words took more than five minutes. Without it the time
// grows with the square of the line: 256 KB 2.1 s, 512 KB 8.6 s, 1 MB 47 s.
constexpr uint64_t kLongestWrappedLine = 1 << 20;
constexpr uint64_t kLongestUnwrappedLine = 256 << 10;
// Without word wrap the control works out a tab's place in twips in 32 bits: past pixel
// 2^31 / 1440 (1,491,308 at any resolution) the sum overflows and the row is never finished.
constexpr uint64_t kFurthestTabPixel = 1'400'000;

LineReach RichEditControl::LaidOutReach(bool wrapped, int32_t dpi, const uint32_t* byteWidths) {
  LineReach reach;
  reach.MaxCharacters = wrapped ? kLongestWrappedLine : kLongestUnwrappedLine;
  if (!wrapped) {
    reach.ByteWidths = byteWidths;
    reach.TabWidth = uint64_t(std::max(dpi, 1)) / 2;  // the default stops, half an inch apart
    reach.MaxTabPosition = kFurthestTabPixel;
  }
  return reach;
}

LineBeyond RichEditControl::LineBeyondLayout(std::string_view text, uint8_t mode, bool wrapped) {
  uint32_t widths[256];
  int32_t dpi = 96;
  if (!wrapped) {
    // The width of each of the mode's characters in the text's font, as the control makes it;
    // where it cannot be measured, as wide as the font is high.
    const CharFormat format = GetCharFormat(SCF_DEFAULT);
    HDC dc = ::GetDC(window_);
    if (dc) dpi = ::GetDeviceCaps(dc, LOGPIXELSX);
    const int32_t height = ::MulDiv(format.Height > 0 ? format.Height : 200, dpi, 1440);
    for (uint32_t& w : widths) w = uint32_t(std::max(height, 1));
    if (dc) {
      LOGFONTA font{};
      font.lfHeight = -height;
      font.lfCharSet = format.CharSet;
      font.lfPitchAndFamily = format.PitchAndFamily;
      std::memcpy(font.lfFaceName, format.FaceName, sizeof font.lfFaceName - 1);
      HFONT made = ::CreateFontIndirectA(&font);
      HGDIOBJ before = made ? ::SelectObject(dc, made) : nullptr;
      const ModeTable& table = Table(mode < CodePageModeCount ? mode : mode_);
      for (int byte = 0; byte < 256; ++byte) {
        INT width = 0;
        const UINT c = table.toUnicode[byte];
        if (made && ::GetCharWidth32W(dc, c, c, &width) && width > 0) widths[byte] = uint32_t(width);
      }
      if (before) ::SelectObject(dc, before);
      if (made) ::DeleteObject(made);
      ::ReleaseDC(window_, dc);
    }
  }
  return FirstLineBeyond(text, LaidOutReach(wrapped, dpi, widths));
}

int32_t RichEditControl::StreamIn(uint32_t format, EditStream& stream) {
  ForgetKeptStep();
  stream.Error = 0;
  if (!stream.Callback) return 0;
  if (format & SF_RTF) {
    // Rich text is read by the control's own reader; only its plain text comes in.
    struct Direct {
      static DWORD CALLBACK Pull(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
        auto* caller = reinterpret_cast<EditStream*>(cookie);
        int32_t given = 0;
        uint32_t stop = caller->Callback(caller->Cookie, reinterpret_cast<char*>(buffer), size, &given);
        *done = std::clamp<LONG>(given, 0, size);
        if (stop) caller->Error = stop;
        return stop;
      }
    };
    EDITSTREAM descriptor{reinterpret_cast<DWORD_PTR>(&stream), 0, Direct::Pull};
    // In place of a long whole text the reader would first delete it inside the window.
    if (!(format & SFF_SELECTION)) DeleteTail(0, GetTextLength());
    return int32_t(Send(window_, EM_STREAMIN, format, reinterpret_cast<LPARAM>(&descriptor)));
  }
  if (format & SFF_SELECTION) return StreamInSelection(stream);
  // Plain text through SF_UNICODE: the ANSI path would read the bytes through code page 1251
  // and switch to UTF-8 when the text starts with EF BB BF.
  InPump pump(&stream, mode_, INT64_MAX);
  DeleteTail(0, GetTextLength());
  EDITSTREAM descriptor{reinterpret_cast<DWORD_PTR>(&pump), 0, InPump::Pull};
  Send(window_, EM_STREAMIN, SF_TEXT | SF_UNICODE, reinterpret_cast<LPARAM>(&descriptor));
  return pump.taken;
}

int32_t RichEditControl::StreamInSelection(EditStream& stream) {
  int32_t length = GetTextLength();
  CharRange selection = ExGetSel();
  InPump pump(&stream, mode_, std::max<int64_t>(int64_t(limit_) - (length - (selection.cpMax - selection.cpMin)), 0));
  // The same seams as ReplaceRange; the stream's last byte is not known yet, so a following
  // break that a 13 could join is always replaced too.
  int32_t from = selection.cpMin, to = selection.cpMax;
  if (LoneCrBefore(from)) {
    from -= 1;
    pump.before.assign(1, '\r');
  }
  std::string next = BreakStartingAt(to, length);
  if (!next.empty() && (next[0] == '\n' || next == "\r\n")) {
    pump.after = next;
    to += int32_t(next.size());
  }
  // A long text streamed over goes with its window, as in ReplaceSel; the undo step is kept.
  std::optional<KeptStep> step = RenewKeepingStep(from, to, selection.cpMax);
  if (step) to = from;
  SendSelection(from, to);
  EDITSTREAM descriptor{reinterpret_cast<DWORD_PTR>(&pump), 0, InPump::Pull};
  Send(window_, EM_STREAMIN, SF_TEXT | SF_UNICODE | SFF_SELECTION, reinterpret_cast<LPARAM>(&descriptor));
  if (!pump.after.empty()) SendSelection(selection.cpMin + pump.taken, selection.cpMin + pump.taken);
  if (step) {
    Send(window_, EM_EMPTYUNDOBUFFER);
    kept_ = std::move(step);
  }
  if (pump.taken == 0 && selection.cpMin == selection.cpMax && pump.before.empty() && pump.after.empty()) return 0;
  Send(window_, EM_SETMODIFY, TRUE);
  return pump.taken;
}

int32_t RichEditControl::StreamOut(uint32_t format, EditStream& stream) {
  stream.Error = 0;
  if (!stream.Callback) return 0;
  OutPump pump(&stream, mode_, !(format & SF_RTF));
  UINT sent = pump.convert ? UINT(SF_TEXT | SF_UNICODE | (format & SFF_SELECTION)) : UINT(format);
  EDITSTREAM descriptor{reinterpret_cast<DWORD_PTR>(&pump), 0, OutPump::Push};
  Send(window_, EM_STREAMOUT, sent, reinterpret_cast<LPARAM>(&descriptor));
  return pump.given;
}

// --- Flags and undo ------------------------------------------------------------------------

bool RichEditControl::GetModify() { return Send(window_, EM_GETMODIFY) != 0; }
void RichEditControl::SetModify(bool modified) { Send(window_, EM_SETMODIFY, modified ? TRUE : FALSE); }
bool RichEditControl::CanUndo() {
  // A step of the control's own (typing into the new window) is newer than a kept one.
  if (Send(window_, EM_CANUNDO)) {
    ForgetKeptStep();
    return true;
  }
  return kept_.has_value();
}

void RichEditControl::Undo() {
  if (kept_ && !Send(window_, EM_CANUNDO)) {
    KeptStep step = std::move(*kept_);
    ForgetKeptStep();
    // The whole text as it was: the few KB kept after the range can have joined the inserted
    // text at the seam, so the old text is not just put back in place of the new.
    ReplaceRange(0, GetTextLength(), step.text, false);
    // Where the control's own undo of a deletion leaves the caret: after the text it restored.
    SendSelection(step.caret, step.caret);
    return;
  }
  ForgetKeptStep();
  Send(window_, EM_UNDO);
}

void RichEditControl::EmptyUndoBuffer() {
  ForgetKeptStep();
  Send(window_, EM_EMPTYUNDOBUFFER);
}

// --- Looks ---------------------------------------------------------------------------------

namespace {

CHARFORMATA RecordOf(const CharFormat& format) {
  CHARFORMATA record{};
  record.cbSize = sizeof record;
  record.dwMask = format.Mask;
  record.dwEffects = format.Effects;
  record.yHeight = format.Height;
  record.yOffset = format.Offset;
  record.crTextColor = format.TextColor;
  record.bCharSet = format.CharSet;
  record.bPitchAndFamily = format.PitchAndFamily;
  std::memcpy(record.szFaceName, format.FaceName, sizeof record.szFaceName);
  record.szFaceName[sizeof record.szFaceName - 1] = '\0';
  return record;
}

}  // namespace

void RichEditControl::SetCharFormat(uint32_t scope, const CharFormat& format) {
  CHARFORMATA record = RecordOf(format);
  Send(window_, EM_SETCHARFORMAT, scope, reinterpret_cast<LPARAM>(&record));
}

CharFormat RichEditControl::GetCharFormat(uint32_t scope) {
  CHARFORMATA record{};
  record.cbSize = sizeof record;
  Send(window_, EM_GETCHARFORMAT, scope, reinterpret_cast<LPARAM>(&record));
  CharFormat format;
  format.Mask = record.dwMask;
  format.Effects = record.dwEffects;
  format.Height = record.yHeight;
  format.Offset = record.yOffset;
  format.TextColor = record.crTextColor;
  format.CharSet = record.bCharSet;
  format.PitchAndFamily = record.bPitchAndFamily;
  std::memcpy(format.FaceName, record.szFaceName, sizeof format.FaceName);
  return format;
}

// Colours on many ranges: the control changes a range's format in time that grows with its whole
// text and with the runs it holds (a 256 KB page of 26,700 tags took 79 s, and recolouring a
// text of many runs at once 39 s), so a long or many-coloured text goes into a window made anew
// as rich text, coloured, in one pass of the control's reader. Every character is written as it
// is; the face, size, effects and character set are the text's, which must be one throughout.
void RichEditControl::ColourRanges(const std::vector<CharRange>& ranges, ColorRef rangeColor, ColorRef restColor) {
  constexpr size_t FewRanges = 32;
  constexpr int32_t ShortText = 16 * 1024;
  constexpr DWORD Looks = CFM_BOLD | CFM_ITALIC | CFM_FACE | CFM_SIZE | CFM_CHARSET;
  const int32_t length = GetTextLength();
  if (!renewal_ || length == 0 || (ranges.size() < FewRanges && length < ShortText))
    return EditControl::ColourRanges(ranges, rangeColor, restColor);
  SendSelection(0, length);
  CHARFORMATA whole{};
  whole.cbSize = sizeof whole;
  Send(window_, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&whole));
  if ((whole.dwMask & Looks) != Looks) return EditControl::ColourRanges(ranges, rangeColor, restColor);
  const std::u16string text = DisplayedText();
  const std::string rich = ColouredRtf(text, ranges, restColor, rangeColor);
  ForgetKeptStep();
  if (!Renew(length)) return EditControl::ColourRanges(ranges, rangeColor, restColor);
  struct Feed {
    std::string_view rest;
    static DWORD CALLBACK Pull(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
      auto* feed = reinterpret_cast<Feed*>(cookie);
      const size_t n = std::min(feed->rest.size(), size_t(size));
      std::memcpy(buffer, feed->rest.data(), n);
      feed->rest.remove_prefix(n);
      *done = LONG(n);
      return 0;
    }
  } feed{rich};
  EDITSTREAM descriptor{reinterpret_cast<DWORD_PTR>(&feed), 0, Feed::Pull};
  Send(window_, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&descriptor));
  // The reader drops a break that ends the text, as the end of the last paragraph: it is
  // written after the text, in the text's own colour.
  const int32_t read = GetTextLength();
  if (read < length && DisplayedText() == std::u16string_view(text).substr(0, size_t(read))) {
    SendSelection(read, read);
    WriteOverSelection(std::u16string_view(text).substr(size_t(read)), false);
    SendSelection(read, length);
    CHARFORMATA color{};
    color.cbSize = sizeof color;
    color.dwMask = CFM_COLOR;
    color.crTextColor = restColor;
    Send(window_, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&color));
  }
  // What rich text cannot name (the pitch and family byte of a font without a face) is set again,
  // only if it came out otherwise: a format over thousands of runs takes seconds.
  SendSelection(0, GetTextLength());
  CHARFORMATA got{};
  got.cbSize = sizeof got;
  Send(window_, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&got));
  if ((got.dwMask & Looks) != Looks || ((got.dwEffects ^ whole.dwEffects) & (CFE_BOLD | CFE_ITALIC)) ||
      got.yHeight != whole.yHeight ||
      got.bCharSet != whole.bCharSet || got.bPitchAndFamily != whole.bPitchAndFamily ||
      std::strcmp(got.szFaceName, whole.szFaceName) != 0) {
    whole.dwMask = Looks;
    Send(window_, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&whole));
  }
  Send(window_, EM_EMPTYUNDOBUFFER);
  Send(window_, EM_SETMODIFY, TRUE);
}

void RichEditControl::SetBkgndColor(ColorRef color) {
  backgroundSet_ = true;
  background_ = color;
  Send(window_, EM_SETBKGNDCOLOR, 0, LPARAM(color));
}

void RichEditControl::ExLimitText(uint32_t limit) {
  Send(window_, EM_EXLIMITTEXT, 0, LPARAM(limit));
  limit_ = uint32_t(Send(window_, EM_GETLIMITTEXT));  // 0 stands for the control's default (65536 here)
}

void RichEditControl::HideSelection(bool hide) {
  hideSelection_ = hide ? TRUE : FALSE;
  Send(window_, EM_HIDESELECTION, WPARAM(hideSelection_), 1);
  // Wine's control takes the flag but draws nothing anew: a match selected while a dialog had
  // the focus stayed unseen behind the question that asks about it.
  ::InvalidateRect(window_, nullptr, FALSE);
  ::UpdateWindow(window_);
}

void RichEditControl::SetRedraw(bool redraw) {
  redraw_ = redraw;
  Send(window_, WM_SETREDRAW, redraw ? TRUE : FALSE);
}

void RichEditControl::InvalidateAll() { ::InvalidateRect(window_, nullptr, TRUE); }

// --- The code page the bytes are shown in -----------------------------------------------------

void RichEditControl::SetCodePage(uint8_t mode) {
  if (mode >= CodePageModeCount || mode == mode_) return;
  ForgetKeptStep();
  std::string bytes = ToBytes(mode_, DisplayedText());
  mode_ = mode;
  if (bytes.empty()) return;
  CharRange selection = ExGetSel();
  int32_t firstVisible = GetFirstVisibleLine();
  bool modified = GetModify();
  if (redraw_) Send(window_, WM_SETREDRAW, FALSE);
  // Replacing the selected whole text keeps the format of its start; without ST_SELECTION it
  // would fall back to the default format.
  int32_t rest = DeleteTail(0, int32_t(bytes.size()));
  SendSelection(0, rest);
  WriteBytesOverSelection(bytes);
  SendSelection(selection.cpMin, selection.cpMax);
  LineScroll(firstVisible - GetFirstVisibleLine());
  SetModify(modified);
  if (redraw_) {
    Send(window_, WM_SETREDRAW, TRUE);
    InvalidateAll();
  }
}

void RichEditControl::ShowInCodePage(uint8_t mode, const CharFormat& format) {
  const int32_t length = GetTextLength();
  if (mode >= CodePageModeCount || !GoesWithItsWindow(0, length)) return EditControl::ShowInCodePage(mode, format);
  ForgetKeptStep();
  const std::string bytes = ToBytes(mode_, DisplayedText());
  if (!RenewInMode(length, mode, format)) return EditControl::ShowInCodePage(mode, format);
  WriteBytesOverSelection(bytes);
  SetSel(0, -1);
  if (redraw_) {
    Send(window_, WM_SETREDRAW, TRUE);
    InvalidateAll();
  }
}

void RichEditControl::ReplaceShownInCodePage(uint8_t mode, const CharFormat& format, std::string_view text) {
  const int32_t length = GetTextLength();
  if (mode >= CodePageModeCount || !GoesWithItsWindow(0, length))
    return EditControl::ReplaceShownInCodePage(mode, format, text);
  ForgetKeptStep();
  // The undo step a stream over the whole text keeps: the text before, the caret at its end.
  KeptStep step{ReadBytes(0, length), length};
  if (!RenewInMode(length, mode, format)) return EditControl::ReplaceShownInCodePage(mode, format, text);
  // As the stream would: no more than the limit.
  text = text.substr(0, std::min<size_t>(text.size(), limit_));
  WriteBytesOverSelection(text);
  SendSelection(int32_t(text.size()), int32_t(text.size()));
  Send(window_, EM_EMPTYUNDOBUFFER);
  Send(window_, EM_SETMODIFY, TRUE);
  kept_ = std::move(step);
  if (redraw_) {
    Send(window_, WM_SETREDRAW, TRUE);
    InvalidateAll();
  }
}

std::optional<std::string> RichEditControl::PlainTextOfRtf(std::string_view rtf) {
  // The window reads as the control's own would: its styles, limit and default format, which
  // gives the characters of bytes that no font of the rich text names a character set for.
  const DWORD style = DWORD(::GetWindowLongPtrA(window_, GWL_STYLE)) & ~DWORD(WS_CHILD | WS_VISIBLE);
  HWND aside = ::CreateWindowExA(0, "RICHEDIT", "", style | WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                                 reinterpret_cast<HINSTANCE>(::GetWindowLongPtrA(window_, GWLP_HINSTANCE)), nullptr);
  if (!aside) return EditControl::PlainTextOfRtf(rtf);
  CHARFORMATA standard{};
  standard.cbSize = sizeof standard;
  Send(window_, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&standard));
  Send(aside, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&standard));
  Send(aside, EM_EXLIMITTEXT, 0, LPARAM(limit_));
  // With a password character the control shapes no text as it comes in (1 MB of lines: 0.16 s
  // against 1.2 s); the characters it holds are the same.
  Send(aside, EM_SETPASSWORDCHAR, '*');
  ViewStream source{rtf};
  struct Feed {
    static DWORD CALLBACK Pull(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
      int32_t given = 0;
      ViewStream::Give(cookie, reinterpret_cast<char*>(buffer), size, &given);
      *done = given;
      return 0;
    }
  };
  EDITSTREAM descriptor{reinterpret_cast<DWORD_PTR>(&source), 0, Feed::Pull};
  std::optional<std::string> plain;
  if (Send(aside, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&descriptor)) > 0) {
    GETTEXTLENGTHEX how{GTL_NUMCHARS | GTL_PRECISE, kUtf16};
    const LRESULT length = Send(aside, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&how));
    std::u16string text(size_t(std::max<LRESULT>(length, 0)) + 1, u'\0');
    GETTEXTEX get{};
    get.cb = DWORD(text.size() * 2);
    get.flags = GT_DEFAULT;
    get.codepage = kUtf16;
    const LRESULT got =
        Send(aside, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(text.data()));
    text.resize(size_t(std::clamp<LRESULT>(got, 0, length)));
    plain = ToBytes(mode_, text);
  }
  ::DestroyWindow(aside);
  return plain;
}

bool RichEditControl::RenewInMode(int32_t length, uint8_t mode, const CharFormat& format) {
  if (!Renew(length)) return false;
  mode_ = mode;
  if (redraw_) Send(window_, WM_SETREDRAW, FALSE);
  // Renew gave the empty window the old start's format: the new one goes over it, as it would
  // have gone over the whole text.
  CHARFORMATA record = RecordOf(format);
  Send(window_, EM_SETCHARFORMAT, SCF_SELECTION | SCF_ALL, reinterpret_cast<LPARAM>(&record));
  Send(window_, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&record));
  return true;
}

int32_t RichEditControl::StreamInWhole(uint8_t mode, const CharFormat& format, EditStream& stream, bool undoable) {
  stream.Error = 0;
  if (!make_ || !put_ || mode >= CodePageModeCount) return EditControl::StreamInWhole(mode, format, stream, undoable);
  const int32_t length = GetTextLength();
  // The undo step a stream over the whole text keeps: the text before, the caret at its end.
  std::optional<KeptStep> step;
  if (undoable) step = KeptStep{ReadBytes(0, length), length};
  HWND__* const old = window_;
  HWND__* const fresh = make_(old);
  if (!fresh) return EditControl::StreamInWhole(mode, format, stream, undoable);
  // The old window stays the control's until the new text is whole: whatever reads the text
  // meanwhile (the stream's callback asks for the keys, which lets other programs' requests in)
  // sees the text as it was.
  // Without an undo while it streams in: the control would keep a step of each chunk taken in,
  // which made a 4 MB piece cost seconds more than four of 1 MB.
  Send(fresh, EM_SETUNDOLIMIT, 0);
  Send(fresh, EM_EXLIMITTEXT, 0, LPARAM(limit_));
  if (backgroundSet_) Send(fresh, EM_SETBKGNDCOLOR, 0, LPARAM(background_));
  if (hideSelection_ >= 0) Send(fresh, EM_HIDESELECTION, WPARAM(hideSelection_), 1);
  // The window is hidden: it draws nothing before it is put in place. Redrawing switched off
  // and on again would make Wine's control lay the whole text out once more.
  if (!redraw_) Send(fresh, WM_SETREDRAW, FALSE);
  CHARFORMATA record = RecordOf(format);
  Send(fresh, EM_SETCHARFORMAT, SCF_SELECTION | SCF_ALL, reinterpret_cast<LPARAM>(&record));
  Send(fresh, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&record));
  // The control lays the text out when a stream-in message ends (1 MB: 0.1 s to take in, 0.4 s
  // to lay out), so the text goes in pieces, each added at the end: the caller hears how far
  // it got, and can stop it, while the text is laid out too. Each message first walks the
  // paragraphs up to its start, so the pieces grow with the text (to a second or so of work),
  // which keeps that walk within a few percent of the load. The pump holds back a 13 that ends
  // a piece, so a break is never split between two.
  constexpr int64_t kFirstPiece = 256 * 1024, kLargestPiece = 2 * 1024 * 1024;
  InPump pump(&stream, mode, int64_t(limit_));
  EDITSTREAM descriptor{reinterpret_cast<DWORD_PTR>(&pump), 0, InPump::Pull};
  do {
    pump.budget = std::clamp<int64_t>(pump.taken / 2, kFirstPiece, kLargestPiece);
    Send(fresh, EM_STREAMIN, SF_TEXT | SF_UNICODE | SFF_SELECTION, reinterpret_cast<LPARAM>(&descriptor));
  } while (stream.Error == 0 && pump.budget == 0);
  // A control that stopped taking the text before its end (it ran out of room) or a text beyond
  // the limit: the old text stays.
  if (stream.Error == 0 && (!pump.ended || !pump.pending.empty() || pump.cut)) stream.Error = StreamTookPart;
  if (stream.Error != 0) {
    ::DestroyWindow(fresh);
    return -1;
  }
  const LRESULT events = Send(old, EM_GETEVENTMASK);
  ForgetKeptStep();
  if (document_) document_->Release();
  document_ = nullptr;
  put_(fresh, old);
  window_ = fresh;
  mode_ = mode;
  Attach();
  Send(window_, EM_SETEVENTMASK, 0, events);
  Send(window_, EM_EMPTYUNDOBUFFER);
  if (undoable) {
    SendSelection(pump.taken, pump.taken);
    Send(window_, EM_SETMODIFY, TRUE);
    kept_ = std::move(step);
  } else {
    SendSelection(0, 0);
    Send(window_, EM_SETMODIFY, FALSE);
  }
  if (redraw_) InvalidateAll();
  return pump.taken;
}
