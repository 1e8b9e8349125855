/*
 * One set of list operations serves both the combo box and the list box. ListControl sends the
 * messages, and each derived class supplies the message numbers through ListMessages. The platform
 * reports a user's choice to Notified, which raises the control's events, while a selection set by
 * message brings no such report.
 */
#include "ListControls.h"

#include "Win32Forms.h"

namespace brisvane::forms {
namespace {
constexpr int kDropDownItems = 8;
constexpr int kDropDownItemHeight = 15;

// The values fill Messages by position, so they must keep the order of its fields. All are
// unsigned, and a swapped pair would still compile.
const ListControl::Messages kComboMessages = {CB_RESETCONTENT, CB_ADDSTRING,  CB_GETCOUNT, CB_GETLBTEXTLEN,
                                              CB_GETLBTEXT,    CB_GETCURSEL, CB_SETCURSEL};
const ListControl::Messages kListMessages = {LB_RESETCONTENT, LB_ADDSTRING,  LB_GETCOUNT, LB_GETTEXTLEN,
                                             LB_GETTEXT,      LB_GETCURSEL, LB_SETCURSEL};
}  // namespace

void ListControl::Clear() {
  // The platform empties a combo box's edit field with its list; the text is not the list's.
  const std::string text = Kind() == ControlKind::ComboBox ? Text() : std::string();
  SendMessageA(static_cast<HWND>(window_), ListMessages().reset, 0, 0);
  if (!text.empty()) SetText(text);
}

// In a sorted list the platform puts the item in its sorted place, so its index need not be
// Count() - 1 and later items may move.
void ListControl::Add(const std::string& item) {
  SendMessageA(static_cast<HWND>(window_), ListMessages().add, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

int ListControl::Count() const {
  const LRESULT count = SendMessageA(static_cast<HWND>(window_), ListMessages().count, 0, 0);
  return count > 0 ? int(count) : 0;
}

std::string ListControl::Item(int index) const {
  HWND hwnd = static_cast<HWND>(window_);
  const LRESULT length = SendMessageA(hwnd, ListMessages().textLength, WPARAM(index), 0);
  // A negative length is the platform's error result, as for an index outside the list.
  if (length < 0) return std::string();
  // The platform writes a terminating null as well: "abc" reports 3, needs 4 bytes and is cut back
  // to 3 below.
  std::string text(std::size_t(length) + 1, '\0');
  const LRESULT copied = SendMessageA(hwnd, ListMessages().text, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied > 0 ? std::size_t(copied) : 0);
  return text;
}

int ListControl::ItemIndex() const {
  const LRESULT index = SendMessageA(static_cast<HWND>(window_), ListMessages().currentSelection, 0, 0);
  return index < 0 ? -1 : int(index);
}

void ListControl::SetItemIndex(int index) {
  SendMessageA(static_cast<HWND>(window_), ListMessages().setSelection, WPARAM(index), 0);
}

Control::WindowParams ComboBox::Params() const {
  DWORD style = ((Options() & kDropDownList) ? CBS_DROPDOWNLIST : CBS_DROPDOWN) | CBS_AUTOHSCROLL | WS_VSCROLL;
  if (Options() & kSorted) style |= CBS_SORT;
  return {"COMBOBOX", style, 0};
}

// Zero lifts the limit on typed text from the platform's default to its maximum.
void ComboBox::AfterCreate() { SendMessageA(static_cast<HWND>(window_), CB_LIMITTEXT, 0, 0); }

void ComboBox::Notified(unsigned code) {
  if (code == CBN_SELCHANGE) Fire(onClick);
}

// A combo box's window height includes its dropped list. A design height of 21 gives 21 + 8 * 15 +
// 2 = 143.
int ComboBox::WindowHeight(int height) const { return height + kDropDownItems * kDropDownItemHeight + 2; }

const ListControl::Messages& ComboBox::ListMessages() const { return kComboMessages; }

Control::WindowParams ListBox::Params() const {
  // Without LBS_NOTIFY the list box would not send the codes Notified handles.
  // LBS_NOINTEGRALHEIGHT keeps the given height instead of shrinking it to whole rows.
  DWORD style = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER;
  if (Options() & kSorted) style |= LBS_SORT;
  return {"LISTBOX", style, 0};
}

void ListBox::SetItemHeight(int height) {
  SendMessageA(static_cast<HWND>(window_), LB_SETITEMHEIGHT, 0, MAKELPARAM(height, 0));
}

void ListBox::Notified(unsigned code) {
  if (code == LBN_SELCHANGE) Fire(onClick);
  if (code == LBN_DBLCLK) Fire(onDblClick);
}

bool ListBox::OwnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t, std::intptr_t& result) {
  // Control characters (Tab, Enter, Esc, Backspace) are no part of a title.
  if (message != WM_CHAR || wParam < 0x20 || wParam == 0x7F) return false;
  const int selected = ItemIndex();
  // The lambda lets the search read items by index, without a copy of the list.
  const int found = typeAhead_.Type(char(wParam), std::uint32_t(GetMessageTime()), selected, Count(),
                                    [this](int index) { return Item(index); });
  // A change of selection by the keyboard, as the arrow keys make one.
  if (found >= 0 && found != selected) {
    SetItemIndex(found);
    // SetItemIndex raises nothing, so the click is fired here. If item 2 is selected and found
    // again, no event follows.
    Fire(onClick);
  }
  // The character counts as handled even when nothing matched, which keeps the list box's own
  // first-letter search from also moving the selection.
  result = 0;
  return true;
}

const ListControl::Messages& ListBox::ListMessages() const { return kListMessages; }

}  // namespace brisvane::forms
