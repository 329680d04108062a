// The engine's handle of a connection: for the layer's own sources and for benchmarks that set
// the layer beside the bare engine. Nothing above the layer includes it.
#pragma once

#include <sqlcipher/sqlite3.h>

namespace db {

class Database;

sqlite3 *engineHandle(Database &database);

} // namespace db
