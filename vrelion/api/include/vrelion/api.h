// Everything a plug-in module calls on the host.
#pragma once

#include "vrelion/ap_document.h"
#include "vrelion/db_database.h"
#include "vrelion/db_host_services.h"
#include "vrelion/document_opener.h"
#include "vrelion/ed_command_stack.h"
#include "vrelion/ed_editor.h"
#include "vrelion/ed_functions.h"
#include "vrelion/error_status.h"
#include "vrelion/resbuf.h"
#include "vrelion/rx_dictionary.h"
#include "vrelion/rx_dynamic_linker.h"
#include "vrelion/rx_object.h"
#include "vrelion/ui_string.h"
#include "vrelion/ut_file_status.h"
#include "vrelion/vrctutils.h"
