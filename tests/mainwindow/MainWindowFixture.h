#pragma once

// The main window's tests: its program folder and rows, the window opened as the operator sees it, the messages and
// the PLU lists it asks for.

#include "NodeRows.h"
#include "TreeDriver.h"
#include "support/TransferFixture.h"

#include "mainwindow/ui/ToolWindows.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/ui/MenuTable.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowOpener.h"
#include "plu/ui/PluListView.h"
#include "settings/Settings.h"
#include "settings/TextCollections.h"
#include "state/PluEditorState.h"
#include "state/ProgramState.h"
#include "state/SettingsState.h"
#include "state/StoreTreeState.h"

#include <QPushButton>
#include <QTest>

namespace quorvane::test {

// Store 1: section 2 with one scale; departments 97, 5 and 3 with main groups 997, 97 and 197; a search. Store 2:
// no section; department 97 with main group 997; search 15.
inline const QStringList kRows{
    "STORE|ST_No=1|ST_Name=Centre",
    "STORE|ST_No=2|ST_Name=Harbour",
    "SECT|ST_No=1|SECT_No=2|SECT_Name=Deli",
    "SCALE|ST_No=1|SECT_No=2|SC_IP=192.168.  1. 20|SC_No=Deli 1",
    "KVB_20|ST_No=1|DP_No=97|DP_Name=Misc",
    "KVB_20|ST_No=1|DP_No=5|DP_Name=Fish",
    "KVB_20|ST_No=1|DP_No=3|DP_Name=Fruit",
    "KVB_23|ST_No=1|DP_No=97|MG_No=997|MG_Name=Misc",
    "KVB_23|ST_No=1|DP_No=3|MG_No=97|MG_Name=Apples",
    "KVB_23|ST_No=1|DP_No=3|MG_No=197|MG_Name=Pears",
    "SEARCH|ST_No=1|SH_No=4|SH_Name=Cheap",
    "KVB_20|ST_No=2|DP_No=97|DP_Name=Misc",
    "KVB_23|ST_No=2|DP_No=97|MG_No=997|MG_Name=Misc",
    "SEARCH|ST_No=2|SH_No=15|SH_Name=Offers",
};

inline QAction* entry(QWidget* w, const char* name) { return ui::menuEntry(w, QLatin1String(name)); }
inline QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QLatin1String(name)); }

// The operator's press on a node: a click, or the right button's press.
inline void pressNode(QWidget* w, const QString& key, Qt::MouseButton mouse = Qt::LeftButton)
{
    QVERIFY2(press(w, key, mouse), qPrintable(key));
}

// The base of a main-window test; its test functions' set-up and clean-up are setUpCase(), setUp() and tearDown().
class MainWindowTest : public QObject {
protected:
    TransferFolder m_folder;
    QStringList m_loads;              // the PLU lists asked for
    QList<ui::MsgRequest> m_messages; // every message shown
    int m_answer = ui::MsgOk;         // how questions are answered
    QString m_opened;                 // help files opened

    // Opens the main window on the rows in that store mode, shown as the operator sees it.
    mainwindow::frmMain* open(int sysStore, const QStringList& rows = kRows)
    {
        gSettings().gSysStore = qint16(sysStore);
        gSettings().gTreeRootName = QStringLiteral("All stores");
        if (!rows.isEmpty())
            addRows(rows);
        mainwindow::frmMain* w = mainwindow::frmMain::form();
        w->Show();
        return w;
    }

    // The store view's store node, then its data view.
    mainwindow::frmMain* openDataView(const char* storeKey)
    {
        mainwindow::frmMain* w = open(1);
        pressNode(w, QLatin1String(storeKey));
        w->cmdData_Click();
        m_loads.clear();
        return w;
    }

    void recordMessages()
    {
        ui::setMsgBoxHandler([this](const ui::MsgRequest& r) {
            m_messages << r;
            return r.buttons == ui::MsgButtons::Ok ? int(ui::MsgOk) : m_answer;
        });
    }

    void setUpCase()
    {
        QVERIFY2(m_folder.setUp(), qPrintable(m_folder.errorText()));
        recordMessages();
        plu::observePLUListLoads([this](PluListKind kind, qint16 store, qint16 dept, qint16 mg) {
            m_loads << QStringLiteral("%1:%2:%3:%4").arg(int(kind)).arg(store).arg(dept).arg(mg);
        });
        mainwindow::frmMain::setHelpViewer([this](const QString& path) {
            m_opened = path;
            return true;
        });
    }

    void setUp()
    {
        programState().storeTree = StoreTreeState();
        programState().pluEditor = PluEditorState();
        gSettings() = SettingsRecord();
        gSettings().gLanguageName = QStringLiteral("Standard");
        loadTexts();
        emptyTables({"STORE", "SECT", "SCALE", "KVB_20", "KVB_23", "SEARCH"});
        m_loads.clear();
        m_messages.clear();
        m_answer = ui::MsgOk;
    }

    void tearDown()
    {
        // A stand-in goes with its test, a failed check too.
        mainwindow::setToolWindowOpener(QStringLiteral("menuScrollMSG"), {});
        ui::windows().setExiting(false);
        gPluEditor().gPLUChanged = 0;
        mainwindow::frmMain::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!mainwindow::frmMain::isLoaded());
    }
};

} // namespace quorvane::test
