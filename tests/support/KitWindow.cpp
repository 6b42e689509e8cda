/*
 * Defines test windows whose controls come from static ControlTables, built by createControls in
 * each constructor. A table entry gives a control's kind, name and rectangle. .in() names its
 * parent control, .tab() its tab position, and .caption() its text key. .on, .onLeave and .onEnter
 * bind handlers, and .to fills a member pointer. KitWindow's handlers count runs in its maps,
 * while KitBoxesWindow's handlers append to the static list ran. The free helpers show a window
 * and wait for it, deliver a wheel notch, and replace a line edit's text.
 */
#include "support/KitWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QtTest>

namespace quorvane::test {

using namespace ui;

KitWindow::KitWindow()
{
    // Both test windows take this object name; it also matches the title key in KitWindow's table,
    // which kitTexts() captions.
    setObjectName(QStringLiteral("frmKit"));
    createControls(this, kControls);
}

// The two meditMemDisc entries share handlers and one ControlArray; the index in the name reaches
// the handler, so a change in the second is counted under "meditMemDisc(2)". A caption() without a
// key pairs with a kitTexts() entry under the control's own name. optB has no handler, so clicking
// it counts nothing.
const ControlTable KitWindow::kControls{
    .section = "frm_Kit",
    .title = "frmKit",
    .size = {9000, 6000},
    .controls = {
        frame("Frame1", {120, 120, 4500, 2400}).caption(),
        textBox("txtName", {150, 300, 1800, 315})
            .in("Frame1")
            .tab(2)
            .on(&KitWindow::txtName_Change)
            .onLeave(&KitWindow::txtName_LostFocus)
            .to(&KitWindow::txtName),
        maskedEdit("meditMemDisc(1)", {150, 750, 900, 315})
            .in("Frame1")
            .tab(3)
            .on(&KitWindow::meditMemDisc_Change)
            .onLeave(&KitWindow::meditMemDisc_LostFocus)
            .to(&KitWindow::meditMemDisc),
        maskedEdit("meditMemDisc(2)", {1200, 750, 900, 315})
            .in("Frame1")
            .tab(4)
            .on(&KitWindow::meditMemDisc_Change)
            .onLeave(&KitWindow::meditMemDisc_LostFocus)
            .to(&KitWindow::meditMemDisc),
        multiLineText("txtNote", {150, 1200, 4200, 900}).in("Frame1").on(&KitWindow::txtNote_Change),
        comboBox("combMG", {4800, 120, 1800, 315}).on(&KitWindow::combMG_Click).to(&KitWindow::combMG),
        listBox("lstKeys", {4800, 600, 1800, 900}).on(&KitWindow::lstKeys_Click),
        checkBox("chkWeighed", {4800, 1620, 1800, 300}).caption("MainTabWeighted").on(&KitWindow::chkWeighed_Click),
        plainFrame("Frame2", {6750, 120, 2100, 900}),
        optionButton("optA", {0, 0, 1500, 300}).in("Frame2").caption().on(&KitWindow::optA_Click),
        optionButton("optB", {0, 450, 1500, 300}).in("Frame2").caption(),
        commandButton("cmdOK", {6750, 1200, 1200, 450}).tab(1).caption().on(&KitWindow::cmdOK_Click),
        checkBox("chkLong", {6750, 1740, 2100, 600}).caption(),
        label("lblPLU", {120, 2700, 1200, 300}).caption("MainTabPLU"),
        flexGrid("gridList", {120, 3150, 3000, 1500}),
        tabStrip("SSTab", {3300, 2700, 3000, 1950}).on(&KitWindow::SSTab_Click),
        tabPage("page1").in("SSTab").caption("tab0"),
        tabPage("page2").in("SSTab").caption("tab1"),
        label("lblOnPage", {150, 150, 1200, 300}).in("page2").caption("MainTabPLU"),
        treeView("treeStore", {6450, 2700, 2400, 1950}),
        datePicker("DTPickerStart", {120, 4800, 1500, 315}).on(&KitWindow::DTPickerStart_Change),
        timePicker("DTPickerTime", {1800, 4800, 1200, 315}).on(&KitWindow::DTPickerTime_Change),
        pictureBox("picLogo", {3300, 4800, 1500, 900}),
        progressBar("pbLoad", {5100, 4800, 3750, 300}),
    }};

// Keys are the caption keys used in KitWindow::kControls, either a control's name or the key given
// to caption().
LangCollection kitTexts()
{
    LangCollection texts;
    texts.add(QStringLiteral("frmKit"), QStringLiteral("Kit window"));
    texts.add(QStringLiteral("Frame1"), QStringLiteral("Prices"));
    texts.add(QStringLiteral("MainTabWeighted"), QStringLiteral("Weighed"));
    texts.add(QStringLiteral("optA"), QStringLiteral("Option A"));
    texts.add(QStringLiteral("optB"), QStringLiteral("Option B"));
    texts.add(QStringLiteral("cmdOK"), QStringLiteral("OK"));
    texts.add(QStringLiteral("chkLong"), QStringLiteral("Overwrite PLUs of the same number"));
    texts.add(QStringLiteral("MainTabPLU"), QStringLiteral("PLU No."));
    texts.add(QStringLiteral("tab0"), QStringLiteral("Basic"));
    texts.add(QStringLiteral("tab1"), QStringLiteral("Discount"));
    return texts;
}

namespace {

// A free handler given its control: a click on txtA records "txtA free".
void txtA_Click(QWidget* w) { KitBoxesWindow::ran << w->objectName() + QStringLiteral(" free"); }
// An array element's handler gets the element's index, recorded as "free <index>".
void txtArr_Change(QWidget*, int index) { KitBoxesWindow::ran << QStringLiteral("free %1").arg(index); }
// Records the first widget's name, then " enter ", then the second widget's name.
void box_GotFocus(QWidget* w, QWidget* box)
{
    KitBoxesWindow::ran << w->objectName() + QStringLiteral(" enter ") + box->objectName();
}

} // namespace

// Static, so entries pile up across windows and test functions until someone clears the list.
QStringList KitBoxesWindow::ran;

KitBoxesWindow::KitBoxesWindow()
{
    setObjectName(QStringLiteral("frmKit"));
    createControls(this, kControls);
}

// txtC comes after the grid, so focus can move from the grid on to a box.
const ControlTable KitBoxesWindow::kControls{
    .section = "frm_Kit",
    .size = {6000, 3000},
    .controls =
        {
            textBox("txtA", {120, 120, 1500, 345}).on(&txtA_Click).onEnter(&box_GotFocus),
            textBox("txtArr(3)", {120, 600, 1500, 345}).on(&txtArr_Change),
            textBox("txtB", {120, 1080, 1500, 345})
                .on(&KitBoxesWindow::txtB_Change)
                .onLeave(&KitBoxesWindow::txtB_LostFocus)
                .onEnter(&KitBoxesWindow::txtB_GotFocus),
            flexGrid("grid", {2000, 120, 3800, 2500}),
            textBox("txtC", {120, 1560, 1500, 345}),
        },
};

void showActive(QWidget* w)
{
    w->show();
    w->activateWindow();
    // On a timeout, QVERIFY records the failure and returns from this helper only; the calling
    // test goes on.
    QVERIFY(QTest::qWaitForWindowActive(w));
}

void wheel(QWidget* w, QPoint pos)
{
    // An angle delta of -120 is one notch toward the user; the pixel delta is zero and the
    // direction is not inverted.
    QWheelEvent turn(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    // The event is marked spontaneous and sent through notify at once, so it is handled before
    // wheel() returns, like input from the window system.
    QSpontaneKeyEvent::setSpontaneous(&turn);
    qApp->notify(w, &turn);
}

void typeInto(QWidget* w, const QString& text)
{
    // w must be a QLineEdit. Selecting all and then inserting replaces the text in a single edit.
    auto* box = static_cast<QLineEdit*>(w);
    box->selectAll();
    box->insert(text);
}

} // namespace quorvane::test
