/*
 * Tests the property dialogs for store, section, department, main group, scale and search without
 * the main window. Each data row names how a dialog is opened, gives a script of steps whose notes
 * are collected, and sets what is expected: the message keys, how the dialog ended, a database
 * query and the remembered view keys. open() builds a PropertiesRequest from an existing node key
 * or from a provisional new node, sets the current selection and records, then picks the dialog
 * class by kind. run() is the shared body of properties, scale and search. failedSave makes the
 * database refuse one write and checks that nothing changed.
 */
#include "NodeRows.h"
#include "support/DataRows.h"
#include "support/TransferFixture.h"
#include "support/WindowSteps.h"

#include "mainwindow/NodeCommands.h"
#include "mainwindow/NodeRecords.h"
#include "mainwindow/ui/frmProperties.h"
#include "mainwindow/ui/frmScProperties.h"
#include "mainwindow/ui/frmSearch.h"
#include "platform/text/Ansi.h"
#include "settings/Settings.h"
#include "settings/TextCollections.h"
#include "state/ProgramState.h"
#include "state/SettingsState.h"
#include "state/SharedData.h"
#include "state/StoreTreeState.h"

#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace quorvane;
using namespace quorvane::mainwindow;

namespace {

// Store 3 (flags 2 and F) with section 3; its department 12 has bar format 5 with flags 1 and 2, departments 97 and
// 14 inherit, department 19 has bar format 19 and section 3; main groups 40 (of 12) and 41 (of 14) inherit. Store 1
// has the scale at " 10.  0.  0.  5" and search 2.
const QStringList kRows{
    "STORE|ST_No=1|ST_Name=Centre",
    "STORE|ST_No=3|ST_Name=Quay|Flag1=2|Flag2=16|barformat=7",
    "SECT|ST_No=3|SECT_No=3|SECT_Name=Fresh",
    "SECT|ST_No=1|SECT_No=2|SECT_Name=Deli",
    "SCALE|ST_No=1|SECT_No=2|SC_IP= 10.  0.  0.  5|SC_No=Deli 1|SC_FTPName=scale|SC_FTPPW=s3cret|SC_Used=1",
    "KVB_20|ST_No=3|DP_No=97|DP_Name=Misc|barformat=255",
    "KVB_20|ST_No=3|DP_No=12|DP_Name=Bakery|barformat=5|Flag1=1|Flag2=2",
    "KVB_20|ST_No=3|DP_No=14|DP_Name=Cakes|barformat=255",
    "KVB_20|ST_No=3|DP_No=19|DP_Name=Deli|barformat=19|SECT_No=3",
    "KVB_23|ST_No=3|DP_No=97|MG_No=997|MG_Name=Misc|barformat=255",
    "KVB_23|ST_No=3|DP_No=12|MG_No=40|MG_Name=Bread|barformat=255",
    "KVB_23|ST_No=3|DP_No=14|MG_No=41|MG_Name=Tarts|barformat=255",
    "SEARCH|ST_No=3|SH_No=2|SH_Name=Cheap|DP_No1=1|DP_No2=20|MG_No1=1|MG_No2=997|PLU_No1=1|PLU_No2=999997|"
    "PLU_UPrice1=12|PLU_UPrice2=999999",
};

// A dialog opened on "edit:KEY" (its row loaded) or "new:KIND:PARENT:PROPOSED[:CAPTION]", in store mode `sysStore`,
// while the table `unreadable` cannot be read; the steps' notes, the messages' keys and what became of the dialog
// (open, accepted or rejected), " # "-joined; then "SQL => value" holds and the views remember "store key/data key".
struct DialogRow {
    const char* name;
    // open is "edit:KEY" or "new:KIND:PARENT:PROPOSED[:CAPTION]", with KIND given as the integer
    // NodeKind. expect joins the step notes, the space-joined message keys and "open", "accepted"
    // or "rejected" with " # ". stored is "SQL => value", and remembered is "store view key/data
    // view key".
    QString open, steps{}, expect, stored{}, remembered{};
    // Written to gSettings().gSysStore. Any value other than 1 also checks that a later
    // "edit:STORE 1" dialog has its Cancel button enabled.
    int sysStore = 1;
    // unreadable is renamed to "away" for the row and renamed back after the checks. decimalSign
    // goes to gDecimalSign, so "," shows the default prices as "0,00" and "9999,99".
    QString unreadable{}, decimalSign = ".";
};

// A save the database refuses part-way ("TABLE EVENT" fails), of the first store of an empty database in one-store
// mode or not.
struct FailedSaveRow {
    const char* name;
    // failing is "TABLE EVENT": "KVB_23 INSERT" becomes the trigger text "BEFORE INSERT ON
    // KVB_23".
    QString open, steps, failing;
    // True sets store mode 0 and empties STORE, so the new store is the first one.
    bool firstStore = false;
};

} // namespace

// Holds a transfer folder that is set up once and the keys of the messages shown. Dialogs are
// built directly, and each one is owned by the unique_ptr that open() returns.
class TestPropertyDialogs : public QObject {
    Q_OBJECT

    test::TransferFolder m_folder;
    // Filled by the message-box handler installed in initTestCase and cleared in init.
    QStringList m_messages; // their keys

    // Opens the dialog as the node commands do.
    std::unique_ptr<QDialog> open(const QString& how)
    {
        // Edit is the default. The "new:" branch replaces the whole request, mode included.
        PropertiesRequest request{.mode = PropertiesMode::EditNode};
        if (how.startsWith("edit:")) {
            // mid(5) drops "edit:". The parsed kind chooses both the table the row is loaded from
            // and the dialog class.
            const NodeKey key = parseNodeKey(how.mid(5));
            request.kind = key.kind;
            // The selection and the loaded record are set before the dialog is constructed, so the
            // dialog finds them already in place.
            setCurrentSelection(key.numbers);
            LoadNodeProperties(nodeTableName(key.kind), key.numbers);
        } else {
            // Example: "new:5:DEPT 3 97:1" gives kind 5, parent "DEPT 3 97" and proposed number 1.
            // A fifth part is the caption, and without one the caption is "New".
            const QStringList parts = how.split(':');
            request = {.kind = NodeKind(parts[1].toInt()), .mode = PropertiesMode::NewNode};
            const QString caption = parts.value(4, QStringLiteral("New"));
            // The provisional numbers may differ from the proposed one: "new:4:STORE 3:97" starts
            // its code box at 1, as the row "new department after 96" notes.
            const NewNode node = newNodeUnder(request.kind, parts[2], parts[3].toInt(), caption);
            setCurrentSelection(node.numbers);
            setNewNodeRecords(request.kind, node.numbers, caption);
        }
        // Scale nodes get frmScProperties and search nodes get frmSearch. Every other kind shares
        // frmProperties.
        std::unique_ptr<QDialog> d;
        if (request.kind == NodeKind::Scale)
            d = std::make_unique<frmScProperties>(request);
        else if (request.kind == NodeKind::Search)
            d = std::make_unique<frmSearch>(request);
        else
            d = std::make_unique<frmProperties>(request);
        // Shown without a modal loop, so the steps can drive the dialog while the test keeps
        // control.
        d->show();
        return d;
    }

    // The row of the test function running.
    void run()
    {
        QFETCH(DialogRow, row);
        // Rows use 0 for one-store mode and 2 for store mode 2. init has already set 1.
        gSettings().gSysStore = qint16(row.sysStore);
        gSettings().gDecimalSign = row.decimalSign;
        // Renaming the table makes the dialog's reads of it fail. The rows expect the dbReadErr
        // message and a rejected dialog.
        if (!row.unreadable.isEmpty())
            gDBConnection.exec("ALTER TABLE " + row.unreadable + " RENAME TO away");
        std::unique_ptr<QDialog> d = open(row.open);
        // Steps that focus boxes and type keys go to the active window, so a shown dialog must be
        // active before they run.
        QVERIFY(!d->isVisible() || QTest::qWaitForWindowActive(d.get())); // a dialog that could not load never shows
        // Returns the notes of the "note:" steps: the boxes of one note are comma-joined and
        // separate notes are " | "-joined, as in "2,F* | 2,0 | F*,F*".
        const QString seen = test::notedSteps(d.get(), row.steps);
        // Visibility is checked first, so result() only decides between accepted and rejected once
        // the dialog has closed.
        const QString result = d->isVisible()  ? QStringLiteral("open")
            : d->result() == QDialog::Accepted ? QStringLiteral("accepted")
                                               : QStringLiteral("rejected");
        // Example: the new department 98 row expects "txtCode # codeillegal # open", meaning focus
        // is left in the code box, one message, and the dialog still open.
        QCOMPARE(seen + " # " + m_messages.join(' ') + " # " + result, row.expect);
        // section(" => ", 1) keeps everything after the separator, and the query's single value is
        // compared as text.
        if (!row.stored.isEmpty())
            QCOMPARE(gDBConnection.scalar(row.stored.section(" => ", 0, 0)).toString(), row.stored.section(" => ", 1));
        if (!row.remembered.isEmpty())
            QCOMPARE(gStoreTree().gStoreViewKey + '/' + gStoreTree().gDataViewKey, row.remembered);
        // Needed because init empties and refills the tables but does not rename them back. A
        // failed comparison above returns before this line.
        if (!row.unreadable.isEmpty())
            gDBConnection.exec("ALTER TABLE away RENAME TO " + row.unreadable);
        if (row.sysStore != 1) // the first store could not be cancelled; a later opening can
            QVERIFY(open("edit:STORE 1")->findChild<QPushButton*>("cmdCanel")->isEnabled());
    }

private slots:
    // Runs once for the whole case. Every message box is answered with Ok and its key recorded, so
    // no row waits on a box.
    void initTestCase()
    {
        // The folder's error text is reported if the setup fails.
        QVERIFY2(m_folder.setUp(), qPrintable(m_folder.errorText()));
        ui::setMsgBoxHandler([this](const ui::MsgRequest& r) {
            m_messages << r.key;
            return int(ui::MsgOk);
        });
    }

    void init()
    {
        // A fresh tree state keeps the records and remembered view keys of the previous row out of
        // the remembered checks.
        programState().storeTree = StoreTreeState();
        // Settings are reset to their defaults, then store mode 1, price point 2 and the "."
        // decimal sign are set.
        gSettings() = SettingsRecord();
        gSettings().gSysStore = 1;
        gSettings().gPricePoint = 2;
        gSettings().gDecimalSign = QStringLiteral(".");
        test::loadTexts();
        // KVB_41 is emptied but kRows has no row for it. failedSave adds the one preset-key row it
        // needs.
        test::emptyTables({"STORE", "SECT", "SCALE", "KVB_20", "KVB_23", "SEARCH", "KVB_41"});
        test::addRows(kRows);
        m_messages.clear();
        // Under windows-1252, captions such as "门店" cannot be held, which the charRefused rows
        // rely on.
        text::setAnsiCodePage(QStringLiteral("windows-1252"));
    }

    // The store, section, department and main-group dialog.
    void properties_data()
    {
        const QString flags = QStringLiteral("note:txtFlag1,txtFlag2");
        // Lists every department of store 3 except 97. The prefix ends in " => " so that each row
        // appends its expected value.
        const QString depts = QStringLiteral(
            "SELECT group_concat(DP_No||':'||DP_Name||':'||barformat||':'||Flag1||':'||"
            "Flag2||':'||SECT_No) FROM KVB_20 WHERE ST_No=3 AND DP_No<>97 => ");
        // Checks store 5's own row together with the department 97 and main group 997 rows its
        // save adds, all compared as one string.
        const QString newStore = QStringLiteral(
            "SELECT (SELECT ST_Name||':'||Flag1||':'||Flag2||':'||barformat FROM STORE WHERE ST_No=5)||' '||(SELECT "
            "DP_No||':'||DP_Name||':'||barformat||':'||hex(KVBBinData) FROM KVB_20 WHERE ST_No=5)||' '||(SELECT "
            "MG_No||':'||DP_No||':'||MG_Name||':'||barformat||':'||hex(KVBBinData) FROM KVB_23 WHERE ST_No=5) => "
            "New5:16:16:0 97:DEPT:255:00000097001644455054000000000000000000000000 "
            "997:97:MG:255:00000997001E000000974D47000000000000000000000000000000000000");
        // clang-format off
        test::addDataRows<DialogRow>({
            {.name = "new store: no flag codes", .open = "new:1:*ROOT:5", .steps = flags + "|click:cmdOK", .expect = "F*,F* #  # accepted", .stored = newStore, .remembered = "STORE 5/"},
            {.name = "store: the definition decides", .open = "edit:STORE 3", .steps = flags + "|set:comboBarForamt=1|" + flags + "|set:comboBarForamt=0|" + flags, .expect = "2,F* | 2,0 | F*,F* #  # open"},
            {.name = "department inherits the store's", .open = "edit:DEPT 3 97", .steps = "note:txtCode|" + flags + "|set:comboBarForamt=1|" + flags + "|set:comboBarForamt=0|" + flags, .expect = "97* | 2*,F* | F*,F* | 2*,F* #  # open"},
            {.name = "new department after 96: 1, typed over", .open = "new:4:STORE 3:97", .steps = "note:txtCode|focus:txtCode|type:96|click:cmdOK", .expect = "1 #  # accepted", .stored = "SELECT count(*) FROM KVB_20 WHERE ST_No=3 AND DP_No=96 => 1"},
            {.name = "main group of an inheriting department: the store's", .open = "edit:MG 3 14 41", .steps = flags, .expect = "2*,F* #  # open"},
            {.name = "main group of department 12: the department's", .open = "edit:MG 3 12 40", .steps = flags + "|click:cmdOK", .expect = "1*,2* #  # accepted", .stored = "SELECT MG_Name||':'||barformat||':'||Flag1||':'||Flag2 FROM KVB_23 WHERE MG_No=40 => Bread:255:1:2"},
            {.name = "department: bar format 19 by its definition, Not Used", .open = "edit:DEPT 3 19", .steps = flags + "|note:ComboSectNo|set:ComboSectNo=0|click:cmdOK", .expect = "0,0* | 1 #  # accepted", .stored = depts + "12:Bakery:5:1:2:0,14:Cakes:255:0:0:0,19:Deli:19:0:0:0"},
            {.name = "new department 98", .open = "new:4:STORE 3:98", .steps = "focus:txtCode|type:98|click:cmdOK|note:focus", .expect = "txtCode # codeillegal # open"},
            {.name = "new main group 998", .open = "new:5:DEPT 3 97:1", .steps = "focus:txtCode|type:998|click:cmdOK|note:focus", .expect = "txtCode # codeillegal # open"},
            {.name = "a main-group number of another department", .open = "new:5:DEPT 3 97:1", .steps = "focus:txtCode|type:40|click:cmdOK", .expect = " # codeillegal # open", .stored = "SELECT count(*) FROM KVB_23 => 3"},
            {.name = "empty code", .open = "new:4:STORE 3:15", .steps = "focus:txtCode|clear|key:Return|note:focus", .expect = "txtCode # emptyisillegal # open"},
            {.name = "empty name and flags", .open = "edit:DEPT 3 12", .steps = "set:comboBarForamt=2|focus:txtName|clear|focus:txtFlag1|clear|focus:txtFlag2|clear|click:cmdOK|note:focus", .expect = "txtFlag2 # emptyisillegal # open"},
            {.name = "empty name", .open = "edit:DEPT 3 12", .steps = "focus:txtName|clear|click:cmdOK|note:focus", .expect = "txtName # emptyisillegal # open"},
            {.name = "a tab inside a name, the box left", .open = "edit:DEPT 3 12", .steps = "focus:txtName|paste:Rye\tLoaf|key:Tab|note:txtName", .expect = "RyeLoaf #  # open"},
            {.name = "a line break inside a name, OK by Enter", .open = "edit:DEPT 3 14", .steps = "focus:txtName|paste:Pie\rTart|key:Return", .expect = " #  # accepted", .stored = depts + "12:Bakery:5:1:2:0,14:PieTart:255:2:16:0,19:Deli:19:0:0:3"},
            {.name = "a character outside the code page", .open = "edit:DEPT 3 14", .steps = "focus:txtName|paste:Cak水|note:txtName", .expect = "Cakes # charRefused # open"},
            {.name = "a comma in a department's name", .open = "edit:DEPT 3 14", .steps = "focus:txtName|type:A,B|note:txtName", .expect = "AB # commaRefused # open"},
            {.name = "a new store's name the code page cannot hold, mended", .open = "new:1:*ROOT:5:门店", .steps = "click:cmdOK|note:focus|focus:txtName|type:Lake|click:cmdOK", .expect = "txtName # charRefused # accepted", .stored = "SELECT ST_Name FROM STORE WHERE ST_No=5 => Lake"},
            {.name = "a comma in a main group's name", .open = "edit:MG 3 14 41", .steps = "focus:txtName|type:A,B|note:txtName", .expect = "AB # commaRefused # open"},
            {.name = "first store, one-store mode: no Cancel, no close", .open = "new:1:*ROOT:1", .steps = "close|type:\x1b", .expect = " #  # open", .stored = "SELECT count(*) FROM STORE => 2", .sysStore = 0},
            {.name = "first store, store mode 2", .open = "new:1:*ROOT:1", .steps = "close", .expect = " #  # open", .sysStore = 2},
            {.name = "section: Cancel", .open = "new:2:STORE 3:4", .steps = "close", .expect = " #  # rejected", .stored = "SELECT count(*) FROM SECT => 2"},
            {.name = "new department, its store's sections unreadable", .open = "new:4:STORE 3:15", .expect = " # dbReadErr # rejected", .stored = "SELECT count(*) FROM KVB_20 => 4", .unreadable = "SECT"},
            {.name = "main group, the flags it inherits unreadable", .open = "edit:MG 3 14 41", .expect = " # dbReadErr # rejected", .unreadable = "KVB_20"},
        });
        // clang-format on
    }
    // The shared body's QFETCH reads the current row of properties_data.
    void properties() { run(); }

    // A save the database refuses part-way: the message, nothing written, the dialog open and the records as they
    // were.
    void failedSave_data()
    {
        // clang-format off
        test::addDataRows<FailedSaveRow>({
            {.name = "new store, at its main group", .open = "new:1:*ROOT:5", .steps = "focus:txtName|clear|type:Lake|click:cmdOK", .failing = "KVB_23 INSERT"},
            {.name = "scale moved, at its preset keys", .open = "edit:MACHINE 1 2  10.  0.  0.  5", .steps = "focus:txtScaleIP(3)|clear|type:6|click:cmdOK", .failing = "KVB_41 UPDATE"},
            {.name = "new search", .open = "new:6:STORE 3:3", .steps = "focus:txtDept_No1|clear|type:12|click:cmdOK", .failing = "SEARCH INSERT"},
            {.name = "first store: it can be left", .open = "new:1:*ROOT:1", .steps = "click:cmdOK", .failing = "KVB_20 INSERT", .firstStore = true},
        });
        // clang-format on
    }
    void failedSave()
    {
        QFETCH(FailedSaveRow, row);
        // Gives the scale's address a preset-key row, so moving the scale has a KVB_41 row to
        // update, which is the write the "scale moved" row refuses.
        test::addRows({"KVB_41|Scale_IP= 10.  0.  0.  5|PSK_Layout=0|Number=1|Key_Switch=1"});
        if (row.firstStore) {
            gSettings().gSysStore = 0;
            test::emptyTables({"STORE"});
        }
        // Dumps every column of each table the dialogs write, for a before-and-after comparison.
        const auto tables = [] {
            QStringList rows;
            for (const char* table : {"STORE", "SECT", "SCALE", "KVB_20", "KVB_23", "SEARCH", "KVB_41"})
                rows << test::dump(QLatin1String(table), QStringLiteral("*"));
            return rows;
        };
        // The in-memory records a save touches: the store name, the scale address and the search's
        // first department.
        const auto records = [] {
            const StoreTreeState& t = gStoreTree();
            return QStringList{t.gStoreRec.ST_Name, t.gScaleRec.SC_IP, QString::number(t.gSearchRec.DP_No1)};
        };
        // The snapshots are taken after the dialog opens and the trigger is created after that, so
        // only the save meets the refusal.
        std::unique_ptr<QDialog> d = open(row.open);
        const QStringList before = tables(), recordsBefore = records();
        // Example: "KVB_41 UPDATE" gives "BEFORE UPDATE ON KVB_41".
        const test::FailingWrites refuse(
            QStringLiteral("BEFORE %1 ON %2").arg(row.failing.section(' ', 1), row.failing.section(' ', 0, 0)));
        test::notedSteps(d.get(), row.steps);
        // Exactly one message is expected. Opening the dialog showed none, because init cleared
        // the list.
        QCOMPARE(m_messages, QStringList{"dbWriteErr"});
        QVERIFY(d->isVisible());
        // Equal dumps require any rows written before the refused one to be gone as well.
        QCOMPARE(tables(), before);
        QCOMPARE(records(), recordsBefore);
        d->close(); // the operator can leave what the database refuses
        QVERIFY(!d->isVisible());
    }

    // The scale dialog.
    void scale_data()
    {
        // The addresses, users and passwords of the scales in section 2 of store 1, comma-joined.
        const QString scales = QStringLiteral("SELECT group_concat(SC_IP||':'||SC_FTPName||':'||SC_FTPPW, ',') FROM "
                                              "SCALE WHERE ST_No=1 AND SECT_No=2 => ");
        // Addresses are kept with each part right-aligned in three characters, as " 10.  0.  0.
        // 5" and "192.168.  1. 10" show.
        const QString edit = QStringLiteral("edit:MACHINE 1 2  10.  0.  0.  5");
        // clang-format off
        test::addDataRows<DialogRow>({
            {.name = "a dot and a third digit move on, box 3 never", .open = "new:3:SECT 1 2:1", .steps = "focus:txtScaleIP(0)|type:7|type:.|note:focus|focus:txtScaleIP(1)|type:16|note:focus|type:8|note:focus|focus:txtScaleIP(2)|type:1|type:.|focus:txtScaleIP(3)|type:100|note:focus|click:cmdOK", .expect = "txtScaleIP(1) | txtScaleIP(1) | txtScaleIP(2) | txtScaleIP(3) #  # accepted", .stored = scales + " 10.  0.  0.  5:scale:s3cret,  7.168.  1.100:pelno:pelno"},
            {.name = "192.168.1.10", .open = "new:3:SECT 1 2:1", .steps = "focus:txtScaleIP(0)|type:192|focus:txtScaleIP(1)|type:168|focus:txtScaleIP(2)|type:1|focus:txtScaleIP(3)|type:10|click:cmdOK", .expect = " #  # accepted", .stored = "SELECT SC_IP FROM SCALE WHERE SC_IP LIKE '192%' => 192.168.  1. 10", .remembered = "MACHINE 1 2 192.168.  1. 10/"},
            {.name = "an address of another store", .open = "new:3:SECT 3 3:1", .steps = "focus:txtScaleIP(0)|type:10|focus:txtScaleIP(1)|type:0|focus:txtScaleIP(2)|type:0|focus:txtScaleIP(3)|type:5|click:cmdOK|note:txtScaleIP(0),txtScaleIP(1)", .expect = " 10,  0 # changeIP # open", .stored = "SELECT count(*) FROM SCALE => 1"},
            {.name = "no address", .open = "new:3:SECT 1 2:1", .steps = "click:cmdOK", .expect = " # changeIP # open", .stored = "SELECT count(*) FROM SCALE => 1"},
            {.name = "an empty box", .open = edit, .steps = "focus:txtScaleIP(2)|clear|click:cmdOK|note:focus", .expect = "txtScaleIP(2) # changeIP # open"},
            {.name = "edited, its own address kept, a pasted CR in the password", .open = edit, .steps = "focus:txtFTPPW|paste:pass\rword|note:txtFTPPW|click:cmdOK", .expect = "password #  # accepted", .stored = scales + " 10.  0.  0.  5:scale:password"},
            {.name = "empty number, user and password: the number first", .open = edit, .steps = "focus:txtFTPPW|clear|focus:txtFTPName|clear|focus:txtScaleNo|clear|click:cmdOK|note:focus", .expect = "txtScaleNo # emptyisillegal # open"},
            {.name = "empty user and password: the user", .open = edit, .steps = "focus:txtFTPPW|clear|focus:txtFTPName|clear|click:cmdOK|note:focus", .expect = "txtFTPName # emptyisillegal # open"},
            {.name = "Enter in the user and password boxes: discarded", .open = edit, .steps = "focus:txtFTPName|type:admin|key:Return|focus:txtFTPPW|type:new|key:Return", .expect = " #  # open", .stored = scales + " 10.  0.  0.  5:scale:s3cret"},
            {.name = "a new scale's number the code page cannot hold", .open = "new:3:SECT 1 2:1:秤", .steps = "focus:txtScaleIP(0)|type:7|focus:txtScaleIP(1)|type:1|focus:txtScaleIP(2)|type:1|focus:txtScaleIP(3)|type:1|click:cmdOK|note:focus", .expect = "txtScaleNo # charRefused # open", .stored = "SELECT count(*) FROM SCALE => 1"},
            {.name = "empty password", .open = edit, .steps = "focus:txtFTPPW|clear|click:cmdOK|note:focus", .expect = "txtFTPPW # emptyisillegal # open"},
        });
        // clang-format on
    }
    // Same shared body, reading rows from scale_data.
    void scale() { run(); }

    // The search dialog.
    void search_data()
    {
        // Notes all eight range and price boxes in one step, comma-joined in this order.
        const QString all = QStringLiteral(
            "note:txtDept_No1,txtDept_No2,txtMG_No1,txtMG_No2,txtPLU_No1,txtPLU_No2,meditUPrice1,meditUPrice2");
        const QString depts = QStringLiteral("note:txtDept_No1,txtDept_No2");
        const QString prices = QStringLiteral("note:meditUPrice1,meditUPrice2");
        // One entry per search, as number:DP_No1:DP_No2:PLU_UPrice1:PLU_UPrice2.
        const QString stored = QStringLiteral("SELECT group_concat(SH_No||':'||DP_No1||':'||DP_No2||':'||PLU_UPrice1||"
                                              "':'||PLU_UPrice2) FROM SEARCH => ");
        // Search 2 as kRows stores it: departments 1 to 20 and prices 12 to 999999.
        const QString unchanged = stored + "2:1:20:12:999999";
        // clang-format off
        test::addDataRows<DialogRow>({
            {.name = "new, defaults with .", .open = "new:6:STORE 3:3", .steps = all + "|click:cmdOK", .expect = "1,97,1,997,1,999997,0.00,9999.99 #  # accepted", .stored = unchanged + ",3:1:97:0:999999"},
            {.name = "new, defaults with ,", .open = "new:6:STORE 3:3", .steps = all, .expect = "1,97,1,997,1,999997,0,00,9999,99 #  # open", .decimalSign = ","},
            {.name = "the to-value follows the from-value", .open = "edit:SEARCH 3 2", .steps = "focus:txtDept_No1|type:50|key:Tab|" + depts + "|focus:txtDept_No2|type:10|key:Tab|" + depts + "|click:cmdOK", .expect = "50,50 | 50,50 #  # accepted", .stored = stored + "2:50:50:12:999999", .remembered = "/SEARCH 3 2"},
            {.name = "98, 998 and 0 refused", .open = "edit:SEARCH 3 2", .steps = "focus:txtDept_No1|type:98|key:Tab|note:focus|focus:txtDept_No1|clear|type:1|focus:txtMG_No2|type:998|key:Tab|note:focus|focus:txtMG_No2|clear|type:9|focus:txtPLU_No1|type:0|key:Tab|note:focus", .expect = "txtDept_No1 | txtMG_No2 | txtPLU_No1 # codeillegal codeillegal codeillegal # open"},
            {.name = "prices in minor units while focused; the to-price follows", .open = "edit:SEARCH 3 2", .steps = "focus:meditUPrice2|type:00|click:meditUPrice1|" + prices + "|clear|key:Tab|" + prices + "|click:cmdOK", .expect = "12,0.12 | 0.00,12 #  # accepted", .stored = stored + "2:1:20:0:12"},
            {.name = "prices with , : the to-price follows", .open = "edit:SEARCH 3 2", .steps = "focus:meditUPrice1|type:01250|focus:meditUPrice2|type:1240|key:Tab|" + prices, .expect = "12,50,12,50 #  # open", .decimalSign = ","},
            {.name = "OK by Enter in an emptied range box", .open = "edit:SEARCH 3 2", .steps = "focus:txtMG_No2|clear|key:Return|note:focus", .expect = "txtMG_No2 # codeillegal # open", .stored = unchanged},
            {.name = "a new search's name the code page cannot hold", .open = "new:6:STORE 3:3:查询", .steps = "click:cmdOK|note:focus", .expect = "txtSearchName # charRefused # open", .stored = "SELECT count(*) FROM SEARCH => 1"},
            {.name = "a new search's number taken", .open = "new:6:STORE 3:2", .steps = "click:cmdOK", .expect = " # codeillegal # open", .stored = unchanged},
        });
        // clang-format on
    }
    // Same shared body, reading rows from search_data.
    void search() { run(); }
};

// Generates main() for the test class. The .moc include is needed because the Q_OBJECT class is
// declared in this source file.
QTEST_MAIN(TestPropertyDialogs)
#include "tst_propertydialogs.moc"
