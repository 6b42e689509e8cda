/*
 * Each transfer command button runs its transfer rule with a WindowHost and a set of seams bound
 * to the same window, inside ui::tryStep, so a database failure shows the "dbWriteErr" message.
 * The seams are the window's side of a transfer: starting the request, optionally asking for send
 * options, reviewing fetched PLUs in frmUpload and warning with an exclamation box.
 */
#include "plu/ui/PluTransferCommands.h"

#include "platform/ui/MessageBox.h"
#include "plu/PluTransfers.h"
#include "plu/ui/PluWindowHost.h"
#include "plu/ui/frmUpload.h"
#include "settings/TextCollections.h"
#include "settings/ui/LangMsg.h"
#include "transfer/ui/RequestTransfer.h"
#include "transfer/ui/frmDownLoad.h"

#include <QWidget>

namespace quorvane::plu {

namespace {

PluTransferSeams seamsFor(QWidget* window)
{
    PluTransferSeams seams;
    // With sendOptions false the request goes out as it is. Otherwise requestTransfer gets a
    // callback that asks frmDownLoad for the send options of the request's mode.
    seams.transfer = [window](const transfer::TransferRequest& request, bool sendOptions) {
        if (!sendOptions)
            return transfer::requestTransfer(window, request);
        return transfer::requestTransfer(window, request, [window, mode = request.mode] {
            return transfer::frmDownLoad::askSendOptions(window, mode);
        });
    };
    seams.review = [window] { frmUpload::review(window); };
    seams.warn = [window](const QString& key, const QString& text) {
        ui::msgBox(ui::MsgText{key, text}, ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, window);
    };
    return seams;
}

// A new host and seams are built on each click. The command's bool result is not used here.
void run(QWidget* window, bool (*command)(PluEditorHost&, const PluTransferSeams&))
{
    WindowHost host(window);
    const PluTransferSeams seams = seamsFor(window);
    ui::tryStep([&] { command(host, seams); }, langMsg(QStringLiteral("dbWriteErr")), window);
}

} // namespace

void cmdDownload_Click(QWidget* window) { run(window, &SendCurrentPLU); }
void cmdSendAll_Click(QWidget* window) { run(window, &SendMarkedPLUs); }
void cmdDel_Click(QWidget* window) { run(window, &DeletePLUsOnScale); }
void cmdUpload_Click(QWidget* window) { run(window, &FetchPLUs); }

} // namespace quorvane::plu
