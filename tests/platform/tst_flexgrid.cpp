// The grid: its fill from a query, a column fitted to a text, the editing of a cell's box or list and how it ends,
// and the keys that move in and out of it.

#include "support/ChildProcess.h"
#include "support/DataRows.h"
#include "support/KitWindow.h"
#include "support/WindowSteps.h"

#include "platform/db/Connection.h"
#include "platform/ui/CellEdit.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/LimitedEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvane;
using namespace quorvane::ui;
using test::KitBoxesWindow;

// One cell-edit case: the editor's name, its byte limit and list items, and what is typed or
// chosen. It also gives how the editing ends and the cell text, callbacks and focus expected
// afterwards.
struct CellRow {
    const char* name;
    const char* editor; // its objectName
    // The editor's byte limit; the rows that leave it at 0 keep all of "new".
    int bytes = 0;
    // A non-empty list makes the editor a list with these items.
    QStringList list{};
    QString typed;            // into the box; a list's row: the steps runSteps() takes
    int key = Qt::Key_Return; // 0: the focus leaves; -1: the wheel turns over the grid
    // The expected cell text; "old" means the edit was not committed.
    QString cell = QStringLiteral("old");
    QString next = QStringLiteral("entered 1 0"); // the window's steps that ran
    QString focus = QStringLiteral("grid");       // where the focus is afterwards
};

// One fill case: the query and its bound values, the rows in the grid before the fill, and the
// count fillFlexGrid must return. When fails is set, it must throw db::DbError instead.
struct GridFillRow {
    const char* name;
    QString sql;
    QVariantList params{};
    // Rows set up before the fill; the fill appends after them.
    int presetRows = 0;
    bool numbered = false; // a fill of its own writes the row number before the query's columns
    // Rows the fill adds; when fails is set, these are the rows kept before the error.
    int added = 0;
    bool fails = false;
    QStringList cells{}; // "row|column|text", classic row numbers
};

class TestFlexGrid : public QObject {
    Q_OBJECT

private slots:
    // A column too narrow for a text takes what it lacks from another.
    void columnFitsText()
    {
        QTableWidget grid;
        // Two columns of 250 and 3000, with 16 rows so that rows 1 to 15 get their numbers; "15"
        // does not fit in column 0.
        setupFlexGrid(&grid, {{QString(), 250}, {QString(), 3000}}, 16);
        for (int r = 1; r <= 15; ++r)
            setFlexText(&grid, r, 0, QString::number(r));
        const int both = grid.columnWidth(0) + grid.columnWidth(1);
        const int needed = static_cast<QAbstractItemView&>(grid).sizeHintForColumn(0);
        QCOMPARE_LT(grid.columnWidth(0), needed);
        // Column 0 grows to the width "15" needs and column 1 gives up the same amount, so their
        // sum stays the same.
        fitColumnToText(&grid, 0, QStringLiteral("15"), 1);
        QCOMPARE(grid.columnWidth(0), needed);
        QCOMPARE(grid.columnWidth(0) + grid.columnWidth(1), both);
    }

    void gridFill_data()
    {
        // clang-format off
        test::addDataRows<GridFillRow>({
            {.name = "columns in order, over chunks", .sql = "SELECT n, name, price FROM t ORDER BY n", .added = 2500, .cells = QStringList{"1|0|1", "1|1|Item 1", "1|2|0.5", "2500|1|Item 2500", "7|1|"}},
            {.name = "bound values", .sql = "SELECT n, name FROM t WHERE n <= ? AND name LIKE ? ORDER BY n", .params = QVariantList{8, "Item%"}, .added = 7, .cells = QStringList{"1|1|Item 1", "6|0|6", "7|0|8"}},
            {.name = "appended after the rows there", .sql = "SELECT n FROM t WHERE n > 2498 ORDER BY n", .presetRows = 3, .added = 2, .cells = QStringList{"3|0|", "4|0|2499", "5|0|2500"}},
            {.name = "a fill of its own", .sql = "SELECT name FROM t WHERE n BETWEEN 10 AND 11 ORDER BY n", .numbered = true, .added = 2, .cells = QStringList{"1|0|1", "1|1|Item 10", "2|0|2"}},
            {.name = "no rows", .sql = "SELECT n FROM t WHERE n < 0"},
            {.name = "failing row keeps the rows before it", .sql = "SELECT CASE WHEN n > 1500 THEN abs(n * 0 - 9223372036854775807 - 1) ELSE n END FROM t", .added = 1500, .fails = true, .cells = QStringList{"1500|0|1500"}},
        });
        // clang-format on
    }
    void gridFill()
    {
        QFETCH(GridFillRow, row);
        auto& [rowName, sql, params, presetRows, numbered, added, fails, cells] = row;
        QTemporaryDir dir;
        db::Connection c;
        QVERIFY(c.create(dir.filePath(QStringLiteral("grid.db"))));
        c.exec(QStringLiteral("CREATE TABLE t (n INTEGER, name TEXT, price REAL)"));
        c.beginTransaction();
        // 2500 rows, with a NULL name for n = 7 and a price of n / 2. Row 1's price cell reads
        // "0.5" and row 7's name cell is empty.
        for (int n = 1; n <= 2500; ++n)
            c.exec(QStringLiteral("INSERT INTO t VALUES (?, ?, ?)"),
                   {n, n == 7 ? QVariant() : QVariant(QStringLiteral("Item %1").arg(n)), n / 2.0});
        c.commit();

        QTableWidget grid;
        // Set up with presetRows + 1 rows; after the fill, flexRows must report presetRows + added
        // + 1.
        setupFlexGrid(&grid,
                      {{QStringLiteral("No."), 600},
                       {QStringLiteral("Name"), 1500},
                       {QStringLiteral("Price"), 900, Qt::AlignRight}},
                      presetRows + 1);
        grid.show();
        db::Statement query = c.prepare(sql);
        // In "bound values", n <= 8 and LIKE 'Item%' leave out n = 7, whose name is NULL. So 7
        // rows come back, and the seventh holds 8.
        query.bind(params);
        int got = -1;
        // columnsInOrder() writes the query's columns into the cells in order. The numbered fill
        // writes the row number it is given into column 0 and the query's first column into column
        // 1.
        FlexRowFill fill = columnsInOrder();
        if (numbered)
            fill = [](const db::Statement& q, int row, std::span<QTableWidgetItem* const> items) {
                items[0]->setText(QString::number(row));
                items[1]->setText(q.column(0).toString());
            };
        // A db::DbError is recorded as -2. In the failing row, abs of -9223372036854775808
        // overflows in SQLite at n = 1501, after 1500 rows are already in the grid.
        try {
            got = fillFlexGrid(&grid, query, fill);
        } catch (const db::DbError&) {
            got = -2;
        }
        QCOMPARE(got, fails ? -2 : added);
        // Rows added before a failure stay in the grid along with the preset ones.
        QCOMPARE(flexRows(&grid), presetRows + added + 1);
        for (const QString& cell : std::as_const(cells)) {
            const QStringList p = cell.split(QLatin1Char('|'));
            QCOMPARE(flexText(&grid, p[0].toInt(), p[1].toInt()), p[2]);
        }
        // The price column was set up with AlignRight, and a filled price cell must carry it; the
        // numbered fill writes no price cell.
        if (added > 0 && !numbered)
            QCOMPARE(Qt::Alignment(grid.item(presetRows, 2)->textAlignment()), Qt::Alignment(Qt::AlignRight));
    }

    // Enter, Esc and a scroll of the grid end a cell's editing with the focus on the grid; leaving its box ends it
    // where the focus went.
    void cellEdit_data()
    {
        // clang-format off
        test::addDataRows<CellRow>({
            {.name = "Enter commits", .editor = "enter", .typed = "new", .cell = "new"},
            {.name = "the byte limit cuts a paste", .editor = "limit", .bytes = 4, .typed = "abcdef", .cell = "abcd"},
            {.name = "Esc restores", .editor = "esc", .typed = "new", .key = Qt::Key_Escape, .next = "cancelled 1 0"},
            {.name = "the wheel over the grid", .editor = "wheel", .typed = "new", .key = -1, .cell = "new", .next = "left 1 0"},
            {.name = "leaving commits", .editor = "leave", .typed = "new", .key = 0, .cell = "new", .next = "left 1 0", .focus = "txtA"},
            {.name = "Tab leaves", .editor = "tab", .typed = "new", .key = Qt::Key_Tab, .cell = "new", .next = "left 1 0", .focus = "txtC"},
            {.name = "a list's popup is no leaving", .editor = "list", .list = {"old", "new"}, .typed = "choose:list=1", .key = 0, .cell = "new", .next = "left 1 0", .focus = "txtA"},
        });
        // clang-format on
    }
    void cellEdit()
    {
        QFETCH(CellRow, row);
        KitBoxesWindow w;
        test::showActive(&w);
        auto* grid = w.findChild<QTableWidget*>("grid");
        // 40 rows, enough for a turn of the wheel to scroll the grid.
        setupFlexGrid(grid, {{"Text", 1500}}, 40);
        setFlexText(grid, 1, 0, "old");
        QStringList steps;
        // say makes a callback that records its name with the row and column it gets, so steps
        // lists which of entered, left and cancelled ran.
        const auto say = [&steps](const char* what) {
            return [&steps, what](int r, int c) { steps << QStringLiteral("%1 %2 %3").arg(what).arg(r).arg(c); };
        };
        QWidget* editor = editCell(grid, {1, 0},
                                   {.name = row.editor,
                                    .limit = EditLimit().bytes(row.bytes),
                                    .list = row.list,
                                    .entered = say("entered"),
                                    .left = say("left"),
                                    .cancelled = say("cancelled")});
        QCOMPARE(cellEditor(grid), editor);
        QCOMPARE(editor->objectName(), row.editor);
        // A list row chooses through runSteps, and the editor must survive its popup opening.
        if (!row.list.isEmpty()) {
            test::runSteps(&w, row.typed);
            QCOMPARE(cellEditor(grid), editor);
        } else {
            static_cast<QLineEdit*>(editor)->setModified(true);
            test::typeInto(editor, row.typed);
        }
        // A key above 0 is pressed in the editor, a negative key turns the wheel over the grid's
        // viewport, and 0 moves the focus to txtA.
        if (row.key > 0)
            QTest::keyClick(editor, Qt::Key(row.key));
        else if (row.key < 0)
            test::wheel(grid->viewport(), grid->viewport()->rect().center());
        else
            w.findChild<QWidget*>("txtA")->setFocus(Qt::TabFocusReason);
        // Only the wheel case may scroll the grid.
        QCOMPARE(grid->verticalScrollBar()->value() > 0, row.key < 0);
        QCOMPARE(flexText(grid, 1, 0), row.cell);
        QCOMPARE(steps.join(QStringLiteral(", ")), row.next);
        // However the editing ended, the grid has no editor left.
        QVERIFY(!cellEditor(grid));
        QCOMPARE(QApplication::focusWidget()->objectName(), row.focus);
    }

    // A list editor that ends on the click that opens its popup: choose: stops the run saying so, choosing nothing.
    void chooseInAnEditorThatEnds()
    {
        KitBoxesWindow w;
        test::showActive(&w);
        auto* grid = w.findChild<QTableWidget*>("grid");
        setupFlexGrid(grid, {{"Text", 1500}}, 2);
        QWidget* editor = editCell(grid, {1, 0}, {.name = "list", .list = {"old", "new"}});
        // Presses Esc in the editor on the mouse press that would open its list, ending the
        // editing at that moment. Returning false lets the press go on.
        struct EndOnPress : QObject {
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::MouseButtonPress)
                    QTest::keyClick(static_cast<QWidget*>(watched), Qt::Key_Escape);
                return false;
            }
        } ending;
        editor->installEventFilter(&ending);
        // test::fatalMessage yields the message the run stops with; when there is none, the
        // compare sees "no stop".
        QCOMPARE(test::fatalMessage([&] { test::runSteps(&w, "choose:list=1"); }).value_or("no stop"),
                 QStringLiteral("list closed when its popup opened"));
    }

    // In a grid the arrows move the current cell; Tab and Shift+Tab go to the window's next and previous controls,
    // from a cell's box too (the box's leaving done).
    void gridKeys()
    {
        KitBoxesWindow w;
        test::showActive(&w);
        auto* grid = w.findChild<QTableWidget*>("grid");
        setupFlexGrid(grid, {{"A", 1500}, {"B", 1500}}, 3);
        grid->setCurrentCell(0, 0);
        // Focuses from, presses each key on whatever then has the focus, and reports the focused
        // control's name with the grid's current row and column.
        const auto keys = [&](QWidget* from, std::initializer_list<Qt::Key> pressed) {
            from->setFocus();
            for (Qt::Key key : pressed)
                QTest::keyClick(QApplication::focusWidget(), key);
            return QStringLiteral("%1 %2,%3")
                .arg(QApplication::focusWidget()->objectName())
                .arg(grid->currentRow())
                .arg(grid->currentColumn());
        };
        // From cell 0,0, Right then Down reach 1,1.
        QCOMPARE(keys(grid, {Qt::Key_Right, Qt::Key_Down}), QStringLiteral("grid 1,1"));
        QCOMPARE(keys(grid, {Qt::Key_Tab}), QStringLiteral("txtC 1,1"));
        QCOMPARE(keys(grid, {Qt::Key_Backtab}), QStringLiteral("txtB 1,1"));
        // Tab in the box of cell {1, 0} ends its editing and moves the focus to txtC. The grid
        // then reports current cell 0,0, not the 1,1 the arrows left.
        QCOMPARE(keys(editCell(grid, {1, 0}, {.name = "box"}), {Qt::Key_Tab}), QStringLiteral("txtC 0,0"));
        QVERIFY(!cellEditor(grid));
    }
};

QTEST_MAIN(TestFlexGrid)
#include "tst_flexgrid.moc"
