#pragma once

namespace quorvane::app {

// From now on a termination request (SIGTERM, SIGHUP, SIGINT) ends the program as closing the main window does, but
// asks nothing: a transfer under way is ended as failed, the modal windows and menus open at that moment are closed
// as Cancel would close them, and once the program's own event loop is idle the closing window runs unattended.
// Before it runs, every window shown commits the field that has its focus, as leaving it would (ui::
// commitFocusedFields): what that leaving stores is kept (an other-files box typed in and not left), as a close of
// the window keeps it. Edits that only a window's closing or the save question would write (the translation file,
// the PLU in the editor) are left as No to the save question would leave them. A request while the exit is under
// way changes nothing, but for the message the exit shows, which it closes unanswered. Called once the main window
// is up.
void endOnTerminationRequests();

} // namespace quorvane::app
