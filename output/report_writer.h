#pragma once

#include "divisions/application_record.h"

// Writes `record` as the application report named Abbreviation +
// FileSuffix in the current directory, setting its FileSuffix and FileName.
// Returns only when the report is complete; when the file cannot be created
// or closed it shows why and ends the process with status 1, and a write
// that cannot complete ends it at once with the error code.
void WriteApplicationFile(ApplicationRecord& record);
