#pragma once

namespace quorvane::events {

// A quit event posted but not yet delivered is dropped by Qt when a window shows (QWindow::setVisible removes the
// posted quits) and when an event loop begins (QEventLoop::exec() does the same): a logout's quit posted during the
// last pump of a dialog's showing, or just before a tool window opens, would end nothing. Called after a pump, as a
// window shows and before a loop begins, this takes such a quit out and sends it again from the event loop, as a
// queued call that nothing drops, so it reaches whoever holds quits (see platform/ui/HandlerRun.h,
// app/ui/frmLoading.h). It adds a filter to the application for a moment, so no filter of the application calls it:
// Qt would skip filters of the list it is running through.
void keepPostedQuit();

} // namespace quorvane::events
