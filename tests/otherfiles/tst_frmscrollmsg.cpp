// The scroll-message editor's wiring, driven by objectName: one row per handler; the rules behind it are tested
// at their core functions (tst_scrollmessages).

#include "support/DataRows.h"
#include "support/ProgramFolderFixture.h"
#include "support/TransferFixture.h"
#include "support/WindowAnswer.h"
#include "support/WindowSteps.h"

#include "otherfiles/ui/frmScrollMSG.h"
#include "settings/TextCollections.h"
#include "transfer/TransferRequest.h"

#include <QtTest>

using namespace quorvane;

namespace {

// Like HandlerRow but held in QStrings, so rows can build texts at run time, such as 101 letters
// or the kRefuse prefix.
struct ScrollRow {
    const char* name;
    QString rows{};    // "TABLE:field=value;...|..."
    QString steps{};   // test::runSteps()
    QString shown{};   // test::shownAs()
    QString stored{};  // "TABLE:field,field=value,value value,value" of every row
    QString sent{};    // each transfer: its files, then the marks of KVB_3F and of KVB_40 while it is open
    QString message{}; // the key of the one message shown
};

// A fail step that makes inserts into KVB_3F fail, put before a row's own steps.
const QString kRefuse = QStringLiteral("fail:BEFORE INSERT ON KVB_3F|");

} // namespace

class TestFrmScrollMSG : public test::TransferFolderTest {
    Q_OBJECT

private slots:
    // The rows expect cells to be stored only by cmdSaveM or by a send, and a sequence's unsaved
    // changes to be lost on switching to another number and back. A refused save must stop the
    // send.
    void handlers_data()
    {
        // clang-format off
        test::addDataRows<ScrollRow>({
            {.name = "opening", .rows = "KVB_3F:Number=3;Data=Bread|KVB_40:Number=7;File1=9|KVB_40:Number=4;File2=3;Speed3=2", .shown = "combSeqNum=3;combMSGNo(2)=3;combSpeed(3)=2;gridScrollMsg(3)=Bread"},
            {.name = "rows 2 and 5", .steps = "cell:gridScrollMsg(2)=Two|cell:gridScrollMsg(5)=Five|click:cmdSaveM", .stored = "KVB_3F:Number,Data=2,Two 5,Five"},
            {.name = "nothing before Save", .steps = "cell:gridScrollMsg(2)=Two", .stored = "KVB_3F:Number="},
            {.name = "the 101st byte", .steps = "cell:gridScrollMsg(1)=" + QString(101, 'a'), .shown = "gridScrollMsg(1)=" + QString(100, 'a')},
            {.name = "Esc", .rows = "KVB_3F:Number=1;Data=kept", .steps = "esc:gridScrollMsg(1)=changed", .shown = "gridScrollMsg(1)=kept"},
            {.name = "another sequence drops", .steps = "set:combMSGNo(1)=4|set:combSeqNum=1|set:combSeqNum=0", .shown = "combMSGNo(1)=0"},
            {.name = "a sequence saved", .rows = "KVB_40:Number=1;Group1=5;Display3=2", .steps = "set:combPattern(2)=3|click:cmdSaveS|set:combSeqNum=1|set:combSeqNum=0", .shown = "combPattern(2)=3", .stored = "KVB_40:Number,Scroll2,Group1,Display3=1,3,5,2"},
            {.name = "messages sent", .steps = "cell:gridScrollMsg(2)=Two|click:cmdDownloadM", .stored = "KVB_3F:Number,Is_Selected=2,0", .sent = "SCM0UALL.csv:1:"},
            {.name = "a sequence sent", .rows = "KVB_40:Number=2", .steps = "set:combSeqNum=4|click:cmdDownloadS", .stored = "KVB_40:Number,Is_Selected=2,0 5,0", .sent = "SCS0UALL.csv::0 1"},
            {.name = "a comma in a message", .steps = "cell:gridScrollMsg(1)=2,for 1", .shown = "gridScrollMsg(1)=2for 1", .message = "commaRefused"},
            {.name = "a failed save sends nothing", .steps = kRefuse + "cell:gridScrollMsg(1)=x|click:cmdDownloadM", .stored = "KVB_3F:Number=", .message = "dbWriteErr"},
        });
        // clang-format on
    }
    void handlers()
    {
        QFETCH(ScrollRow, row);
        test::addTableRows(row.rows);
        test::addScaleInUse();
        test::loadTexts();
        test::MessageRecorder messages;
        QStringList sent;
        // Each transfer window adds one entry: its files joined by ",", then Is_Selected of KVB_3F
        // and of KVB_40 read while the window is open. "SCM0UALL.csv:1:" means the message was
        // marked during the send, while stored expects 0 afterwards.
        test::WindowAnswer transfer(QStringLiteral("frmFTPDataTrans"), [&](QWidget* form) {
            sent << test::requestOf(form).files.join(QLatin1Char(',')) + QLatin1Char(':')
                    + test::storedRows(QStringLiteral("KVB_3F:Is_Selected")) + QLatin1Char(':')
                    + test::storedRows(QStringLiteral("KVB_40:Is_Selected"));
        });
        // On the stack, so it lives to the end of the row and needs no QPointer or close.
        otherfiles::frmScrollMSG form;
        form.show();
        test::runSteps(&form, row.steps);
        // An empty shown list gives an empty text, so rows without one pass this check.
        QCOMPARE(test::shownAs(&form, row.shown), row.shown);
        if (!row.stored.isEmpty())
            QCOMPARE(test::storedRows(row.stored.section(QLatin1Char('='), 0, 0)),
                     row.stored.section(QLatin1Char('='), 1));
        // Transfers are joined by "|"; a row with no sent text expects no transfer window at all.
        QCOMPARE(sent.join(QLatin1Char('|')), row.sent);
        QCOMPARE(messages.messages.size(), row.message.isEmpty() ? 0 : 1);
        if (!row.message.isEmpty())
            QVERIFY(messages.messages[0].text.startsWith(gLangMsg.text(row.message)));
    }
};

QTEST_MAIN(TestFrmScrollMSG)
#include "tst_frmscrollmsg.moc"
