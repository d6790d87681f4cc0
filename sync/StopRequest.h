// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// While one lives, SIGINT and SIGTERM (Ctrl+C, "systemctl stop") do not end
// the program but ask the copy to stop: the file under way is finished and
// put in place, no further file is started. Before and after, the signals
// act as usual; during the search they end the program, which has changed
// nothing by then.
class StopRequest {
public:
    StopRequest();
    ~StopRequest();
    StopRequest(const StopRequest&) = delete;
    StopRequest& operator=(const StopRequest&) = delete;

    // True once a signal asked to stop.
    static bool asked();
};
