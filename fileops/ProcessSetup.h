// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Process-wide settings that the program's main makes before anything else;
// the libraries never change such state themselves.
//  - A copy that reaches the file size limit (ulimit -f) must fail with EFBIG
//    and be reported as not copied, not kill the program with SIGXFSZ.
//  - Copies waiting for their flush keep their temporary files open; the
//    descriptor limit is raised towards the hard limit so that the batches
//    are not cut short by the usual soft limit of 1024.
void setUpProcessForCopies();
