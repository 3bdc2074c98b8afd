#pragma once

#include <QtGlobal>

// This process's memory, in KiB.
namespace memory {

// Resident now.
qint64 residentKiB();
// The most that was ever resident.
qint64 peakResidentKiB();

} // namespace memory
