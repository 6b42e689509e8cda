/*
 * Decides what the property dialogs may accept, without touching any widget. It maps flag codes
 * and bar formats to what their boxes and list show, cleans typed names, and checks a node's or
 * scale's boxes at OK. The checks return a Refusal naming the fault and the boxes to focus, or an
 * empty one. Duplicates are tested through NodeNumberExists, against the current selection with
 * the typed code put in.
 */
#include "mainwindow/NodeDialogRules.h"

#include "mainwindow/NodeRecords.h"
#include "platform/text/Ansi.h"
#include "records/EanData.h"

namespace quorvane::mainwindow {

namespace {

constexpr qint16 kFlagF = 16;

bool isGroupLevel(NodeKind kind) { return kind == NodeKind::Department || kind == NodeKind::MainGroup; }

Refusal refuse(Refusal::Fault fault, const QStringList& focus) { return {fault, focus, QString()}; }

} // namespace

// Any code outside 0 to 9, negatives included, shows as "F"; 12, for example, shows as "F" and
// comes back as 16.
QString flagText(qint16 code) { return code >= 0 && code <= 9 ? QString::number(code) : QStringLiteral("F"); }

qint16 flagCode(const QString& text) { return text == QLatin1String("F") ? kFlagF : qint16(text.toInt()); }

int barFormatListPosition(NodeKind kind, qint16 barFormat)
{
    if (kind == NodeKind::Store)
        return barFormat;
    // A department's format 3 sits at position 4, and the inherited 255 at position 0.
    return barFormat == 255 ? 0 : barFormat + 1;
}

qint16 barFormatAtListPosition(NodeKind kind, int position)
{
    if (kind == NodeKind::Store)
        return qint16(position);
    return position == 0 ? 255 : qint16(position - 1);
}

FlagBoxes flagBoxesAt(NodeKind kind, int position)
{
    FlagBoxes boxes;
    // A store has positions 0 to 19 and other kinds 0 to 20; outside that range the boxes stay at
    // their defaults: Keep, with nothing editable.
    const int highest = kind == NodeKind::Store ? 19 : 20; // the list's last position: bar format 19
    if (position < 0 || position > highest)
        return boxes;
    const qint16 format = barFormatAtListPosition(kind, position);
    if (format == 255) {
        // A section's position 0 is also 255 but is not a group level, so its boxes keep their
        // codes and stay locked.
        if (isGroupLevel(kind))
            boxes.codes = FlagBoxes::Inherited;
        return boxes;
    }
    if (format == 0) {
        boxes.codes = FlagBoxes::NoCodes;
        return boxes;
    }
    boxes.defined = true;
    // defined is set even when the definition cannot be read, which leaves both boxes locked.
    if (const auto definition = records::fixedBarFormatDefinition(format)) {
        boxes.flag1Editable = definition->flag1Used;
        boxes.flag2Editable = definition->flag2Used;
    }
    return boxes;
}

QString cutAtControlCharacter(const QString& name)
{
    // Unlike withoutControlCharacters, DEL (127) does not cut the name.
    for (qsizetype i = 0; i < name.size(); ++i)
        if (name[i].unicode() < 32)
            return name.left(i);
    return name;
}

QString withoutControlCharacters(const QString& text)
{
    QString out = text;
    out.removeIf([](QChar c) { return c.unicode() < 32 || c.unicode() == 127; });
    return out;
}

Refusal checkCodePage(const QString& text, const QString& box)
{
    const QString character = text::firstCharacterNotInAnsi(text);
    return character.isEmpty() ? Refusal() : Refusal{Refusal::CharRefused, {box}, character};
}

bool codeLocked(NodeKind kind, PropertiesMode mode, int code)
{
    switch (kind) {
    case NodeKind::Store:
    case NodeKind::Section:
        return true;
    case NodeKind::Department:
        return mode == PropertiesMode::EditNode && code == 97;
    case NodeKind::MainGroup:
        return mode == PropertiesMode::EditNode && code == 997;
    default:
        return false;
    }
}

Refusal checkProperties(const PropertiesInput& in, const NodeNumbers& current)
{
    const QString code = QStringLiteral("txtCode");
    if (isGroupLevel(in.kind) && in.code.isEmpty())
        return refuse(Refusal::EmptyIsIllegal, {code});
    // toInt gives 0 for text that is not a number; the range tests below use the full int, so
    // large codes are refused before the qint16 cast cuts them.
    const qint16 number = qint16(in.code.toInt());
    NodeNumbers asTyped = current;
    qint16 own = 0;
    switch (in.kind) {
    case NodeKind::Store:
        asTyped.storeNo = number;
        own = current.storeNo;
        break;
    case NodeKind::Section:
        asTyped.sectNo = number;
        own = current.sectNo;
        break;
    case NodeKind::Department:
        if (in.code.toInt() >= 98)
            return refuse(Refusal::CodeIllegal, {code});
        asTyped.deptOrSearchNo = number;
        own = current.deptOrSearchNo;
        break;
    case NodeKind::MainGroup:
        if (in.code.toInt() >= 998)
            return refuse(Refusal::CodeIllegal, {code});
        asTyped.mgNo = number;
        own = current.mgNo;
        break;
    default:
        return {};
    }
    // Editing main group 40 of store 1 to 41 looks for any KVB_23 row with ST_No 1 and MG_No 41,
    // whatever its department.
    if ((in.mode != PropertiesMode::EditNode || number != own) && NodeNumberExists(nodeTableName(in.kind), asTyped))
        return refuse(Refusal::CodeIllegal, {code});

    QStringList empty;
    // Every empty box is collected rather than only the first, so one refusal names them all in
    // checking order.
    const auto check = [&empty](const QString& text, const char* box) {
        if (text.isEmpty())
            empty << QLatin1String(box);
    };
    check(in.name, "txtName");
    if (in.kind != NodeKind::Section) {
        check(in.flag1, "txtFlag1");
        check(in.flag2, "txtFlag2");
    }
    if (in.kind == NodeKind::MainGroup)
        check(in.taxNo, "txtTaxNo");
    // The code page is checked only for the name, and only once no box is empty.
    return empty.isEmpty() ? checkCodePage(in.name, QStringLiteral("txtName")) : refuse(Refusal::EmptyIsIllegal, empty);
}

QString padAddressGroup(const QString& group)
{
    // "1" becomes "  1" and "20" becomes " 20"; text of three characters or more, or of none, is
    // left as it is.
    return group.size() == 1 || group.size() == 2 ? group.rightJustified(3, QLatin1Char(' ')) : group;
}

QString scaleAddress(const QStringList& groups) { return groups.join(QLatin1Char('.')); }

Refusal checkScale(const ScaleInput& in, const NodeNumbers& current)
{
    // An empty group would give a key that does not end in a whole address.
    for (int i = 0; i < int(in.groups.size()); ++i)
        if (in.groups[i].isEmpty())
            return refuse(Refusal::ChangeIP, {QStringLiteral("txtScaleIP(%1)").arg(i)});
    const QString address = scaleAddress(in.groups);
    NodeNumbers asTyped = current;
    asTyped.scaleIP = address;
    // Editing without changing the address skips the duplicate test, which would otherwise find
    // the scale's own row.
    const bool keepsOwn = in.mode == PropertiesMode::EditNode && address == current.scaleIP;
    // The duplicate test covers every store, because NodeNumberExists matches scales by address
    // alone; all three failures focus the first group.
    if (in.groups.size() != 4 || address == kNoScaleIP
        || (!keepsOwn && NodeNumberExists(QStringLiteral("SCALE"), asTyped)))
        return refuse(Refusal::ChangeIP, {QStringLiteral("txtScaleIP(0)")});
    if (in.scaleNo.isEmpty())
        return refuse(Refusal::EmptyIsIllegal, {QStringLiteral("txtScaleNo")});
    if (in.ftpName.isEmpty())
        return refuse(Refusal::EmptyIsIllegal, {QStringLiteral("txtFTPName")});
    if (in.ftpPassword.isEmpty())
        return refuse(Refusal::EmptyIsIllegal, {QStringLiteral("txtFTPPW")});
    for (const auto& [text, box] : {std::pair{in.scaleNo, "txtScaleNo"}, std::pair{in.ftpName, "txtFTPName"},
                                    std::pair{in.ftpPassword, "txtFTPPW"}})
        if (Refusal refusal = checkCodePage(text, QLatin1String(box)))
            return refusal;
    return {};
}

std::optional<qint32> rangeValue(const QString& text, qint32 highest)
{
    bool ok = false;
    // The value is read as 64 bits, so one beyond qint32 fails the range test instead of wrapping;
    // empty or non-numeric text and 0 give nothing.
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < 1 || value > highest)
        return std::nullopt;
    return qint32(value);
}

} // namespace quorvane::mainwindow
