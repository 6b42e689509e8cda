#include "plu/PluFields.h"

#include "plu/PluFieldTable.h"

namespace quorvane::plu {

namespace f = records::plufields;

// Every field of the catalogue has its row or stands on the list of fields the editor does not show, not both.
constexpr auto kEditorFields = checkEditorFields();
static_assert(TableFaultAt<kEditorFields.row, kEditorFields.name, kEditorFields.fault>::none);

std::span<const PluField> pluFields() { return kPluFields; }

const PluField* pluField(const QString& control)
{
    for (const PluField& row : pluFields())
        if (control == QLatin1String(row.control))
            return &row;
    return nullptr;
}

const PluField* pluField(f::Field field)
{
    for (const PluField& row : pluFields())
        if (row.field == field)
            return &row;
    return nullptr;
}

} // namespace quorvane::plu
