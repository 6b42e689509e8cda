/*
 * Builds the splash look for the loading and closing windows: a framed picture box above one label
 * named by the caller, created on a frameless, centred window.
 */
#include "app/ui/SplashWindow.h"

#include "platform/ui/Twips.h"
#include "platform/ui/Widgets.h"

#include <QFont>
#include <QFrame>
#include <QLabel>

namespace quorvane::app {

ui::ControlTable splashControls(const char* labelName)
{
    return {.size = {6300, 3300},
            .controls = {
                ui::pictureBox("picLogo", {150, 150, 6000, 2400}),
                ui::label(labelName, {150, 2700, 6000, 450}),
            }};
}

void buildSplashWindow(QWidget* window, const ui::ControlTable& table)
{
    window->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    window->setWindowTitle(QStringLiteral("Quorvane"));
    ui::createControls(window, table);

    // The picture box shows the program name in large bold text rather than an image.
    auto* picture = window->findChild<ui::PictureBox*>(QStringLiteral("picLogo"));
    picture->setText(QStringLiteral("Quorvane"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setFrameShape(QFrame::Box);
    QFont big = picture->font();
    big.setPointSize(28);
    big.setBold(true);
    picture->setFont(big);
    // The label is found by the name of the table's last control, so a table passed here must end
    // with its label, as splashControls builds it.
    window->findChild<QLabel*>(table.controls.last().objectName())->setAlignment(Qt::AlignCenter);
    ui::centreOnScreen(window);
}

} // namespace quorvane::app
