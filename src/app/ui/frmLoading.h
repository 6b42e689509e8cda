#pragma once

#include "app/StartUp.h"
#include "platform/ui/ControlTable.h"

#include <QWidget>

class QLabel;

namespace quorvane::app {

// The loading window: its load handler is the start-up sequence. From its making until the main window can take
// one, it holds a quit: the start ends, or, once it has gone too far to be undone, the quit waits for the main
// window; a question or message up when it comes is closed unanswered.
class frmLoading : public QWidget, public app::StartUpView {
    Q_OBJECT
public:
    static const ui::ControlTable kControls;

    frmLoading();
    ~frmLoading() override;

    // Runs the start-up sequence.
    app::StartUpResult Form_Load();

    void setProgressText(const QString& text) override;
    void showLoadingWindow() override;
    void showMessage(const QString& text, app::MessageIcon icon, const QString& key = QString()) override;
    std::optional<bool> askYesNo(const QString& key, const QString& text) override;
    bool quitRequested() const override { return m_quit; }
    void showMainWindow() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* lblLoading = nullptr;
    bool m_quit = false;
    bool m_asking = false;     // a question is up
    bool m_unanswered = false; // its box was closed by no button of its own
};

} // namespace quorvane::app
