#pragma once

#include <httplib.h>

#include "tools/devbackend/dev_context.h"
#include "tools/devbackend/page_cursors.h"

namespace vandrelle::devbackend {

// /rest/v1/<table>: GET reads and POST inserts or upserts the rows of the
// tables of table_schema.h. Each request sees and writes only the rows of
// the user of its verified token; the anon key reads none and writes none. A
// user with a verified factor is served only with an aal2 token. A table
// outside the list, or made missing by the test hook, answers 404 PGRST205.
// A body above the options' `maxBodyBytes` is refused with 413. `cursors`
// outlives the server.
void addTableRoutes(httplib::Server& server, DevContext& context, PageCursors& cursors);

}  // namespace vandrelle::devbackend
