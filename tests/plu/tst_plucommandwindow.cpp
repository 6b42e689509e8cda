// The PLU buttons on the main window, clicked as the operator clicks them, with the questions they ask
// answered; each row checks what one handler shows and stores.

#include "PluFixture.h"

#include "mainwindow/ui/frmMain.h"
#include "platform/ui/MessageBox.h"
#include "plu/ui/PluListView.h"
#include "state/PluEditorState.h"
#include "support/DataRows.h"
#include "support/WindowSteps.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

using namespace quorvane;
using namespace quorvane::test;

namespace {

// One click-through case for command(); by default PLUs 1, 2 and 3 are listed and edit mode is
// entered first. shown joins five values with '/', so "1/0.09/0/1/1" is PLU 1 at 0.09, not new,
// changed and in edit mode.
struct CommandCase {
    const char* name;
    QString plus = QStringLiteral("1 2 3"); // store 1's PLU numbers, PLU n priced n.00
    bool edit = true;                       // cmdEdit clicked first
    QString steps;                          // test::runSteps()
    QString answers{};                      // the questions' answers in order: y, n, c
    QString stored;                         // store 1's PLU numbers afterwards, with each price
    QString shown;                          // meditPLU/meditUPrice/gNewPLU/gPLUChanged/gHideSelectedCol
    QString asked{};                        // the keys of the messages shown
    QString grid{};                         // "pointer:mark/..." of every row; empty: not compared
    QString focus{};                        // the control with the focus afterwards; empty: not compared
};

// Finds a control by its object name; qobject_cast returns null when the control is not of that
// type.
QTableWidget* grid(QWidget* w) { return qobject_cast<QTableWidget*>(control(w, QStringLiteral("MSHFlexGridPLU"))); }
QLineEdit* box(QWidget* w, const QString& name) { return qobject_cast<QLineEdit*>(control(w, name)); }

// A price typed over the box's text, then the focus leaves for the grid.
const QString kPrice9 = QStringLiteral("focus:meditUPrice|clear|type:9|focus:MSHFlexGridPLU|");
// The next delete of PLU 3 fails.
const QString kFail = QStringLiteral("fail:BEFORE DELETE ON KVB_25 WHEN OLD.PLU_No=3|");

} // namespace

// m_answers holds the answers still to be given and m_asked the keys of the messages shown; the
// handler fills both, and each case resets them.
class TestPluCommandWindow : public QObject {
    Q_OBJECT

    TransferFolder m_folder;
    QStringList m_asked;
    QString m_answers;

private slots:
    void initTestCase()
    {
        QVERIFY2(setUpPluFolder(m_folder), qPrintable(m_folder.errorText()));
        // Every message uses up one answer, even an Ok-only one, and y is used once the answers
        // run out. Ok-only boxes always get Ok; y gives Yes, n gives No and any other letter gives
        // Cancel.
        ui::setMsgBoxHandler([this](const ui::MsgRequest& r) {
            if (!r.key.isEmpty())
                m_asked << r.key;
            const QChar a = m_answers.isEmpty() ? QLatin1Char('y') : m_answers.at(0);
            m_answers = m_answers.mid(1);
            if (r.buttons == ui::MsgButtons::Ok)
                return int(ui::MsgOk);
            return int(a == QLatin1Char('y') ? ui::MsgYes : a == QLatin1Char('n') ? ui::MsgNo : ui::MsgCancel);
        });
    }

    // Clears the change flag, unloads the form and runs its deferred deletes before the next case.
    void cleanup()
    {
        endSteps();
        gPluEditor().gPLUChanged = 0;
        mainwindow::frmMain::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Prices are kept in hundredths: typing 9 over 1.00 stores 9 and shows 0.09. In "Delete
    // fails", PLU 3's delete is refused after delPLU gets y, so dbWriteErr follows, nothing is
    // deleted and the pointer stays on row 3.
    void command_data()
    {
        // clang-format off
        test::addDataRows<CommandCase>({
            {.name = "New, empty store", .plus = "", .steps = "click:cmdNew", .stored = "", .shown = "1/0/1/1/1"},
            {.name = "New asks first, Cancel", .steps = kPrice9 + "click:cmdNew", .answers = "c", .stored = "1:100 2:200 3:300", .shown = "1/0.09/0/1/1", .asked = "updatePLU"},
            {.name = "Display", .steps = "click:cmdDisplay", .stored = "1:100 2:200 3:300", .shown = "1/1.00/0/0/0", .grid = "*:/:/:"},
            {.name = "Up on row 2", .steps = "click:MSHFlexGridPLU(2,2)|click:cmdUp", .stored = "1:100 2:200 3:300", .shown = "1/1.00/0/0/1", .grid = "*:/:/:"},
            {.name = "Update a price", .steps = kPrice9 + "click:cmdUpdate", .stored = "1:9 2:200 3:300", .shown = "1/0.09/0/0/1", .focus = "cmdUpdate"},
            {.name = "Copy to 4", .steps = "click:cmdCopy|focus:meditPLU|clear|type:4|focus:MSHFlexGridPLU|click:cmdUpdate", .stored = "1:100 2:200 3:300 4:100", .shown = "1/1.00/0/0/1"},
            {.name = "Delete, Yes", .steps = "click:cmdDlelte", .answers = "y", .stored = "2:200 3:300", .shown = "2/2.00/0/0/1", .asked = "delPLU", .grid = "*:/:"},
            {.name = "Delete fails", .steps = kFail + "click:MSHFlexGridPLU(3,2)|click:cmdDlelte", .answers = "y", .stored = "1:100 2:200 3:300", .shown = "3/3.00/0/0/1", .asked = "delPLU dbWriteErr", .grid = ":/:/*:"},
            {.name = "Delete all, Yes", .steps = "click:cmdDelAll", .answers = "y", .stored = "", .shown = "/0/0/0/1", .asked = "delAllPLU"},
            {.name = "Cancel after New", .steps = "click:MSHFlexGridPLU(2,2)|click:cmdNew|click:cmdCancel", .stored = "1:100 2:200 3:300", .shown = "2/2.00/0/0/1"},
            {.name = "Refresh", .steps = "click:MSHFlexGridPLU(2,2)|click:cmdReflesh", .stored = "1:100 2:200 3:300", .shown = "2/2.00/0/0/1"},
            {.name = "Mark all", .edit = false, .steps = "click:cmdSelectAll", .stored = "1:100 2:200 3:300", .shown = "1/1.00/0/0/0", .grid = "*:*/:*/:*"},
            {.name = "Unmark all", .edit = false, .steps = "click:cmdSelectAll|click:cmdClearAll", .stored = "1:100 2:200 3:300", .shown = "1/1.00/0/0/0", .grid = "*:/:/:"},
        });
        // clang-format on
    }
    void command()
    {
        QFETCH(CommandCase, row);
        // Every case starts from a reset store and lists its PLUs, with PLU n priced at n * 100.
        resetPlu();
        gPluEditor().gHideSelectedCol = 0;
        for (const QString& n : row.plus.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            addPlu(QStringLiteral("PLU_No=%1;PLU_UPrice=%2").arg(n).arg(n.toInt() * 100));
        // Clicks cmdData, then lists store 1's PLUs with the current row set to 0.
        mainwindow::frmMain* w = mainwindow::frmMain::form();
        w->Show();
        w->cmdData_Click();
        gPluEditor().gCurPLURow = 0;
        plu::LoadPLUList(w, PluListKind::Store, 1, 0, 0);
        // Rows with edit set to false stay in display mode, where the mark column is visible.
        if (row.edit)
            runSteps(w, QStringLiteral("click:cmdEdit"));
        // Cleared after setup, so only the messages from the case's steps are compared.
        m_asked.clear();
        m_answers = row.answers;
        runSteps(w, row.steps);

        // group_concat over the rows sorted by number and price gives "n:price" pairs; with no
        // rows SQLite returns null, and toString() turns that into the empty string.
        const QString stored = gDBConnection
                                   .scalar(QStringLiteral(
                                       "SELECT group_concat(PLU_No || ':' || PLU_UPrice, ' ') FROM "
                                       "(SELECT * FROM KVB_25 WHERE ST_No=1 ORDER BY PLU_No, PLU_UPrice)"))
                                   .toString();
        QCOMPARE(stored, row.stored);
        const PluEditorState& s = gPluEditor();
        QCOMPARE(QStringList({box(w, QStringLiteral("meditPLU"))->text(), box(w, QStringLiteral("meditUPrice"))->text(),
                              QString::number(s.gNewPLU), QString::number(s.gPLUChanged),
                              QString::number(s.gHideSelectedCol)})
                     .join(QLatin1Char('/')),
                 row.shown);
        QCOMPARE(m_asked.join(QLatin1Char(' ')), row.asked);
        // Column 6 holds the marks, and in every case its width is 0 exactly when gHideSelectedCol
        // is 1.
        QCOMPARE(grid(w)->columnWidth(6) == 0, s.gHideSelectedCol == 1);
        if (!row.grid.isEmpty())
            QCOMPARE(gridCells(w, QStringLiteral("MSHFlexGridPLU"), {0, 6}, u':'), row.grid);
        if (!row.focus.isEmpty())
            QTRY_COMPARE(w->focusWidget() ? w->focusWidget()->objectName() : QString(), row.focus);
    }
};

QTEST_MAIN(TestPluCommandWindow)
#include "tst_plucommandwindow.moc"
