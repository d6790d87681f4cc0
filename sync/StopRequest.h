// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// While one lives, SIGINT and SIGTERM (Ctrl+C, "systemctl stop") do not end
// the program but ask the run to stop: the comparison ends between two
// folders, the file under way is finished and put in place, no further file
// is started, and the end is told. Before, the signals act as usual: while
// the roots are read, nothing has changed yet.
class StopRequest {
public:
    StopRequest();
    ~StopRequest();
    StopRequest(const StopRequest&) = delete;
    StopRequest& operator=(const StopRequest&) = delete;

    // True once a signal asked to stop.
    static bool asked();
};
