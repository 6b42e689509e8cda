/*
 * Finds a PLU field by name, ignoring letter case, by scanning the catalogue rows in order.
 */
#include "records/PluCatalogue.h"

#include <QLatin1StringView>

namespace quorvane::records::plufields {

std::optional<Field> fieldNamed(QStringView name)
{
    for (const FieldEntry& e : kCatalogue)
        if (name.compare(QLatin1StringView(e.name), Qt::CaseInsensitive) == 0)
            return e.field;
    return std::nullopt;
}

} // namespace quorvane::records::plufields
