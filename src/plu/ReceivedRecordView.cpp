/*
 * Builds the read-only review view of one received PLU from the PLU editor's own set-up. setUpView
 * takes the editor's captions, drops the limits, disables each control the field table names and
 * refills each bar-format list from gParEANDisp. receivedRecordView runs that set-up again for
 * each record to get the lists and the date format. It then walks the field table in order,
 * turning each field into its shown value through viewShown and keeping the chosen bar format's
 * reference text.
 */
#include "plu/ReceivedRecordView.h"

#include "plu/PluFields.h"
#include "plu/PluRowBinding.h"
#include "settings/TextCollections.h"

#include <QDate>

namespace quorvane::plu {

namespace f = records::plufields;

namespace {

// The entries of a view's list, by its control; none for a control that is no list.
QStringList entriesOf(const QList<QPair<QString, QStringList>>& lists, const QString& control)
{
    // The first match wins. A control with no list gives an empty list, so a list-position field
    // shown against it always ends at -1 in viewShown.
    for (const auto& [name, entries] : lists)
        if (name == control)
            return entries;
    return {};
}

// A field table row may name a control of the view in place of the editor's; a null viewControl
// falls back to the editor's control.
QString viewControl(const PluField& r) { return QLatin1String(r.extra.viewControl ? r.extra.viewControl : r.control); }

// The editor's set-up with the view's bar-format list; `tab` gets the editor's empty values and date format.
PluEditorCaptions setUpView(PluEditorValues& tab)
{
    PluEditorCaptions setUp = ApplyPLUEditorCaptions(tab, QDate::currentDate());
    setUp.limits.clear(); // a received value is shown whole
    setUp.disabled.clear();
    // The disabled list is rebuilt from the field table alone, so the view disables the controls
    // it fills.
    for (const PluField& r : pluFields())
        setUp.disabled << viewControl(r);
    for (auto& [name, entries] : setUp.lists) {
        const PluField* row = pluField(name);
        if (!row || row->extra.view != ViewForm::BarFormats)
            continue;
        entries.clear();
        // gParEANDisp is read from 1 to its count. The reference caption then shows the last entry
        // from its third character, or is empty when the list is empty.
        for (int p = 1; p <= gParEANDisp.count(); ++p)
            entries << gParEANDisp.at(p);
        for (ControlText& caption : setUp.captions)
            if (caption.objectName == QLatin1String("lblReference"))
                caption.text = entries.isEmpty() ? QString() : entries.last().mid(2);
    }
    return setUp;
}

QVariant viewShown(const PluField& r, const records::PluRow& row, const fields::Format& format, qsizetype entries)
{
    using fields::Kind;
    QVariant shown;
    switch (r.extra.view) {
    case ViewForm::Editor:
        shown = pluShownValue(r, row, format);
        break;
    case ViewForm::FirstLine50:
        shown = pluShownValue(r, row, format).toString().left(50);
        break;
    case ViewForm::BarFormats: {
        const qint64 barFormat = row.number(r.field);
        // 255 is shown as the list's last position and any other number as its own position. With
        // 10 entries, bar format 255 selects 9, while bar format 12 falls outside the list below
        // and selects nothing.
        shown = barFormat == 255 ? int(entries - 1) : int(barFormat);
        break;
    }
    case ViewForm::LimitByUnit:
        // Unit 0 shows the value as an amount with the weight decimals; any other unit shows it as
        // a whole number.
        shown = row.number(f::Stat1_Unit) == 0
            ? fields::shownValue(Kind::Amount, fields::WeightDecimals, row.value(r.field), format, kPluEditorZero)
            : fields::shownValue(Kind::Whole, 0, row.value(r.field), format, kPluEditorZero);
        break;
    case ViewForm::AmountByDiscType: {
        const qint64 type = row.number(f::PLU_Disc_Type);
        // Discount types 3 and 5 show two decimals; every other type uses the price decimals.
        shown = fields::shownValue(Kind::Amount, type == 3 || type == 5 ? 2 : int(fields::PriceDecimals),
                                   row.value(r.field), format, kPluEditorZero);
        break;
    }
    }
    // A position the list lacks leaves it without a choice.
    if (r.kind == Kind::ListPosition && (shown.toInt() < 0 || shown.toInt() >= entries))
        shown = -1;
    return shown;
}

} // namespace

PluEditorCaptions receivedViewSetUp()
{
    PluEditorValues tab;
    // The editor values that the set-up fills are not needed for the set-up alone and are dropped.
    return setUpView(tab);
}

QVariant ReceivedRecordView::value(const QString& objectName) const
{
    for (const auto& [name, v] : values)
        if (name == objectName)
            return v;
    return QVariant();
}

ReceivedRecordView receivedRecordView(const records::PluRow& row)
{
    ReceivedRecordView view;
    PluEditorValues tab;
    const QList<QPair<QString, QStringList>> lists = setUpView(tab).lists; // the unit list: one entry either way
    view.dateFormat = tab.dateFormat;
    view.units = SetUnitLabels(int(row.number(f::Stat1_Unit)));
    const fields::Format format = fields::currentFormat();
    for (const PluField& r : pluFields()) {
        const QString control = viewControl(r);
        const QStringList entries = entriesOf(lists, control);
        const QVariant shown = viewShown(r, row, format, entries.size());
        view.values.append({control, shown});
        if (r.extra.view == ViewForm::BarFormats)
            view.lblReference = entries.value(shown.toInt()).mid(2);
    }
    return view;
}

} // namespace quorvane::plu
