/*
 * Checks the department and main-group data files and the flexible-barcode file. Each case fills
 * KVB_20, KVB_23 or KVB_14 with rows, asks writeListedDataFiles for one file name, and then checks
 * the failures it returns and whether the file exists. It also checks the exact bytes written, or
 * compares them with a stored reference file. The code page is set before any row is added,
 * because the bytes expected for a non-ASCII name depend on it.
 */
#include "support/CodecTestDb.h"
#include "support/DataRows.h"
#include "support/TransferFixture.h"

#include "datafiles/DataFileWriters.h"
#include "platform/text/Ansi.h"

#include <QFile>
#include <QtTest>

using namespace quorvane;

// One case of files(): the code page to set, the file to ask for, the table rows as pipe-separated
// fields, and the exact bytes expected. An empty expected means that no file may exist after the
// pass.
struct FilesRow {
    const char* name;
    QString codePage;
    // Department file by default; files() fills KVB_20 when the name starts with "DEP" and KVB_23
    // otherwise.
    QString fileName = "DEP0UALL.csv";
    QStringList rows; // "number|name|store|marked", for a main group "...|department|tax"
    QByteArray expected{};
};

class TestGroupDataFiles : public test::TransferFolderTest {
    Q_OBJECT

private slots:
    // The lines of the department and main-group files: every marked row whatever its store, the name unquoted,
    // CR LF after each line and nothing after the last; no marked row, no file.
    void files_data()
    {
        const QString w = QStringLiteral("windows-1252");
        // clang-format off
        test::addDataRows<FilesRow>({
            {.name = "department", .codePage = w, .rows = QStringList{"5|FRUIT|1|1"}, .expected = "5,,FRUIT\r\n"},
            {.name = "main group", .codePage = w, .fileName = "MGP0UALL.csv", .rows = QStringList{"40|BREAD|1|1|12|3"}, .expected = "40,,12,3,BREAD\r\n"},
            {.name = "one number in two stores, one row unmarked", .codePage = w, .rows = QStringList{"5|FRUIT|1|1", "6|MEAT|1|0", "5|Crème|2|1"}, .expected = "5,,FRUIT\r\n5,,Cr\xE8me\r\n"},
            // The scale would read "Meat" as the name and " fresh" as a field after it.
            {.name = "a comma in a name", .codePage = w, .fileName = "MGP0UALL.csv", .rows = QStringList{"40|BREAD|1|1|12|3", "41|Meat, fresh|1|1|5|0"}},
            {.name = "no marked row", .codePage = w, .rows = QStringList{"5|FRUIT|1|0"}},
            {.name = "GBK", .codePage = QStringLiteral("GBK"), .fileName = "MGP0UALL.csv", .rows = QStringList{QString::fromUtf8("7|水果|1|1|3|1")}, .expected = "7,,3,1,\xCB\xAE\xB9\xFB\r\n"},
            {.name = "a name the code page cannot hold", .codePage = w, .rows = QStringList{"5|FRUIT|1|1", QString::fromUtf8("6|水果|1|1")}},
        });
        // clang-format on
    }
    void files()
    {
        QFETCH(FilesRow, row);
        // The binding follows FilesRow's member order, so a new member must be added here too.
        const auto& [rowName, codePage, fileName, rows, expected] = row;
        text::setAnsiCodePage(codePage);
        const bool departments = fileName.startsWith("DEP");
        for (const QString& row : std::as_const(rows)) {
            // Only main-group rows read f[4] and f[5], so a department row needs four fields and a
            // main-group row six.
            const QStringList f = row.split('|');
            if (departments)
                test::addRow("KVB_20", {{"DP_No", f[0]}, {"DP_Name", f[1]}, {"ST_No", f[2]}, {"Is_Selected", f[3]}});
            else
                test::addRow("KVB_23",
                             {{"MG_No", f[0]},
                              {"MG_Name", f[1]},
                              {"ST_No", f[2]},
                              {"Is_Selected", f[3]},
                              {"DP_No", f[4]},
                              {"Tax_No", f[5]}});
        }
        // Only this one file is asked for, so any failure counted below comes from its writer.
        const QList<datafiles::WriterFailure> failures = datafiles::writeListedDataFiles({fileName});
        const QByteArray tag = QTest::currentDataTag();
        // For both failing cases the expected bytes are empty, so the check after this one also
        // demands that no file is left, even though the other row in each case is valid.
        QCOMPARE(failures.size(), tag == "a name the code page cannot hold" || tag == "a comma in a name" ? 1 : 0);
        if (tag == "a comma in a name")
            QCOMPARE(failures[0].message,
                     "MG_No 41: its MG_Name \"Meat, fresh\" holds a comma, which the scale would "
                     "take for the end of the field. Take the comma out and send again.");
        // When no file is expected, the next check compares with empty bytes, so reading a missing
        // file must give nothing.
        QCOMPARE(QFile::exists(m_folder->tempFile(fileName)), !expected.isEmpty());
        QCOMPARE(m_folder->readTempFile(fileName), expected);
    }

    // The flexible-barcode file: the check-digit mode's two bits, never the EAN bit of FBar_CD; an unmarked format
    // is left out.
    void flexibleBarcodes()
    {
        // FBar_No, Type, ItemDigitNo, Data1, Data2, CD, EANorITF, Data1Type, Data2Type, Data1SH, Data2SH, Is_Selected
        const QList<QList<int>> rows{{1, 0, 5, 5, 0, 0, 0, 0, 1, 0, 0, 1},  {2, 1, 4, 3, 2, 1, 0, 4, 7, 1, 2, 1},
                                     {7, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0},  {3, 2, 6, 4, 0, 2, 0, 10, 8, 3, 4, 1},
                                     {4, 0, 10, 9, 9, 3, 0, 9, 2, 5, 0, 1}, {5, 1, 5, 5, 0, 129, 1, 0, 0, 0, 0, 1},
                                     {6, 0, 7, 0, 0, 130, 1, 0, 0, 0, 0, 1}};
        // Same order as the columns of rows, so fields[f] names row[f].
        const QStringList fields{"FBar_No",        "FBar_Type",    "FBar_ItemDigitNo", "FBar_Data1",
                                 "FBar_Data2",     "FBar_CD",      "FBar_EANorITF",    "FBar_Data1Type",
                                 "FBar_Data2Type", "FBar_Data1SH", "FBar_Data2SH",     "Is_Selected"};
        for (const QList<int>& row : rows) {
            // Every format gets the same FBar_FBarDigitNo of 3, which is not a column of the table
            // above.
            QVariantMap values{{"FBar_FBarDigitNo", 3}};
            for (int f = 0; f < fields.size(); ++f)
                values.insert(fields[f], row[f]);
            test::addRow("KVB_14", values);
        }
        // Formats 5 and 6 set FBar_CD to 129 and 130, whose two low bits are 1 and 2. Format 7 is
        // the only row with Is_Selected 0.
        QVERIFY(datafiles::writeListedDataFiles({"FLB0UALL.csv"}).isEmpty());
        QCOMPARE(m_folder->readTempFile("FLB0UALL.csv"),
                 test::readFile(QStringLiteral(QUORVANE_TEST_DATA_DIR "/datafiles/FLB0UALL.csv")));
    }
};

QTEST_MAIN(TestGroupDataFiles)
#include "tst_groupdatafiles.moc"
