#pragma once

#include "records/PluRow.h"

#include <QVariantMap>

namespace quorvane::test {

// A PLU row holding the fields given by their names; every other field is Null. A name that is no PLU field throws,
// failing the test.
inline records::PluRow pluRowOf(const QVariantMap& values)
{
    records::PluRow row;
    for (auto it = values.begin(); it != values.end(); ++it)
        row.load(records::plufields::fieldNamed(it.key()).value(), it.value());
    return row;
}

} // namespace quorvane::test
