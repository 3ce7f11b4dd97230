#pragma once

#include "resultset.h"

struct st_mysql_res;

namespace db {

// The columns of a result the server sent, as the program tells them apart.
QList<Column> columnsOf(st_mysql_res *result);

} // namespace db
