#include "app/ProgramExit.h"
#include "otherfiles/OtherFileKinds.h"
#include "platform/StateReset.h"
#include "platform/text/Ansi.h"
#include "settings/Settings.h"
#include "settings/TextCollections.h"
#include "state/ProgramFolder.h"
#include "state/ProgramState.h"
#include "state/SettingsState.h"
#include "state/SharedData.h"
#include "support/DataRows.h"
#include "transfer/TransferSession.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvane;

namespace {
int gResetRuns = 0;
bool gConnectionOpenDuringReset = false;

// Entries made in a program folder ("x/": a folder), and the path asked for, found and passed over.
struct SpellingRow {
    const char* name;
    QStringList made;
    const char* asked;
    const char* found;
    QStringList passedOver{};
};

void resetLayerAbove()
{
    ++gResetRuns;
    gConnectionOpenDuringReset = gDBConnection.isOpen();
}
} // namespace

class TestProgramState : public QObject {
    Q_OBJECT

private slots:
    // A run's values, set the way the program sets them, are all back at their start after one call; a layer
    // above is reset once however often it registered, while the foundation still stands.
    void resetPutsEverythingBack()
    {
        const QString systemCodePage = text::ansiCodePage();
        QTemporaryDir dir;
        QVERIFY(gDBConnection.create(dir.filePath(QStringLiteral("state.mdb"))));
        gDBConnection.exec(QStringLiteral("CREATE TABLE T (Id INTEGER)"));
        gDBConnection.exec(QStringLiteral("INSERT INTO T VALUES (?)"), {1});
        gRsWork.open(QStringLiteral("SELECT * FROM T"));
        gRsPLU.open(QStringLiteral("SELECT * FROM T"));
        setProgramFolder(dir.path());
        gSettings().gPricePoint = 3;
        gSettings().gCurrencySymbol = QStringLiteral("EUR");
        programState().exitCode = 2;
        gLangMsg.add(QStringLiteral("k"), QStringLiteral("v"));
        gParEANEdit.add(QStringLiteral("E0"), QStringLiteral("x"));
        text::setAnsiCodePage(QStringLiteral("GBK"));
        registerStateReset(resetLayerAbove);
        registerStateReset(resetLayerAbove);
        // Test seams, whatever their layer.
        int exits = 0;
        app::setExitHandler([&](int) { ++exits; });
        ftp::Settings scale;
        scale.port = 2121;
        transfer::setSessionSettings(scale);
        otherfiles::setOtherFilesClock([] { return QDateTime(QDate(2001, 2, 3), QTime(4, 5)); });

        resetProgramState();

        QCOMPARE(gResetRuns, 1);
        QVERIFY(gConnectionOpenDuringReset);
        QVERIFY(!gDBConnection.isOpen());
        QVERIFY(!gRsWork.isOpen() && !gRsPLU.isOpen());
        QCOMPARE(programFolder(), QCoreApplication::applicationDirPath());
        QCOMPARE(gSettings().gPricePoint, qint16(0));
        QVERIFY(gSettings().gCurrencySymbol.isEmpty());
        QVERIFY(!programState().exitCode);
        QVERIFY(gLangMsg.isEmpty() && gParEANEdit.isEmpty());
        // The program-wide names still name the state's own collections.
        QCOMPARE(&gLangMsg, &programState().texts.gLangMsg);
        QCOMPARE(text::ansiCodePage(), systemCodePage);
        app::exitProgram(1);
        QCOMPARE(exits, 0);
        QCOMPARE(transfer::sessionSettings().port, quint16(21));
        QVERIFY(otherfiles::otherFilesNow().date().year() > 2001);

        // The shared connection opens again after a reset, as at a fresh start.
        QVERIFY(gDBConnection.open(dir.filePath(QStringLiteral("state.mdb"))));
        gRsWork.open(QStringLiteral("SELECT * FROM T"));
        QCOMPARE(gRsWork.intValue(QStringLiteral("Id")), qint64(1));
        resetProgramState();
        QCOMPARE(gResetRuns, 2);
    }

    // A program folder copied from a system that ignores case: each part of a path is found whatever its case; of two
    // spellings the first that holds something, the exact one first; else an entry so named; a missing part keeps the
    // spelling asked for, or that of the sets an exit left beside it. What holds something under a spelling passed
    // over, beside one taken that holds something too, is named.
    void pathsWhateverTheirCase_data()
    {
        // clang-format off
        test::addDataRows<SpellingRow>({
            {.name = "another case", .made = {"accessdata/tempplu.txt"}, .asked = "AccessData/TEMPPLU.txt", .found = "accessdata/tempplu.txt"},
            {.name = "each part", .made = {"INI/Language.INI"}, .asked = "ini/language.ini", .found = "INI/Language.INI"},
            {.name = "both holding files: the exact spelling", .made = {"Database/abc.txt", "database/x"}, .asked = "Database/abc.txt", .found = "Database/abc.txt", .passedOver = {"database"}},
            {.name = "an empty folder", .made = {"Temp/"}, .asked = "temp/PLU0UALL.csv", .found = "Temp/PLU0UALL.csv"},
            {.name = "a missing file", .made = {"INI/Language.INI"}, .asked = "ini/setting.cfg", .found = "INI/setting.cfg"},
            {.name = "the sets an exit left", .made = {"dumps.old/a"}, .asked = "Dumps", .found = "dumps"},
            {.name = "data copied in beside the empty folder shipped", .made = {"AccessData/", "accessdata/tempplu.txt"}, .asked = "AccessData/tempplu.txt", .found = "accessdata/tempplu.txt"},
            {.name = "both holding sets: as shipped", .made = {"AccessData/.complete", "accessdata/tempplu.txt"}, .asked = "AccessData", .found = "AccessData", .passedOver = {"accessdata"}},
            {.name = "the copy's exit cut short in its swap", .made = {"AccessData/", "accessdata.new/.complete", "accessdata.old/tempplu.txt"}, .asked = "AccessData", .found = "accessdata"},
        });
        // clang-format on
    }
    void pathsWhateverTheirCase()
    {
        QFETCH(SpellingRow, row);
        QTemporaryDir dir;
        for (const QString& made : row.made) {
            const QString path = dir.filePath(made);
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            if (!path.endsWith(QLatin1Char('/')))
                QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        }
        setProgramFolder(dir.path());
        QCOMPARE(programPath(QLatin1String(row.asked)), dir.filePath(QLatin1String(row.found)));
        QStringList passedOver;
        for (const QString& p : row.passedOver)
            passedOver << dir.filePath(p);
        QCOMPARE(programPathsPassedOver(QLatin1String(row.asked)), passedOver);
        resetProgramState();
    }
};

QTEST_GUILESS_MAIN(TestProgramState)
#include "tst_programstate.moc"
