// The solution-file routines the main program calls.
#pragma once

#include "ravlin/pending_readers.h"
#include "solution/avsl.h"
#include "solution/check_model_tables.h"
#include "solution/fillc.h"
#include "solution/fillsh.h"
#include "solution/qrbdes.h"
#include "solution/chssl4.h"
#include "solution/rdneqsl.h"
#include "solution/rdssmp.h"
#include "solution/rdste2.h"
#include "solution/rdsts.h"
#include "solution/rdvcal.h"
#include "solution/rdvars.h"
#include "solution/rdvcst.h"
#include "solution/rdvctp.h"
