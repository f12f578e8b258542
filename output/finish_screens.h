#pragma once

#include "divisions/application_record.h"

// The closing screens that name the report written from `record`, each
// ending with the animated continue prompt.

// Artist, Coders, Music, Lit: also names the packet the report is to be
// sent in with the applicant's works, which then replaces FileName.
void ShowPacketFinish(ApplicationRecord& record);
// Courier, Distribution: the report's name alone. The caller has already
// hidden the cursor.
void ShowPlainFinish(const ApplicationRecord& record);
