#pragma once

#include <QString>

// The process that holds a library's write lock, as messages name it after "another
// program": " (process 1234)", or nothing when its id is not known.
QString LockHolderNote(qint64 processId);
