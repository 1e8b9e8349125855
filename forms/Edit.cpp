#include "Edit.h"

#include "Win32Forms.h"

namespace brisvane::forms {

Control::WindowParams Edit::Params() const { return {"EDIT", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE}; }

}  // namespace brisvane::forms
