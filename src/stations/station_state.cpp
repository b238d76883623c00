// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/station_state.h"

namespace quilm {

// Defines the state shared by the station logic and the windows, with the lookup, index check and
// reset that work on it. An index counts only below both station_count and the vector's size, so
// filled stations with a count of 0 are not found.
std::vector<vaha> stations;
std::int32_t station_count = 0;
std::int32_t selected_station = 0;
std::int32_t selected_scale_number = 0;
bool poll_busy = false;
QString com_port_name;
beep_pattern beep_al1;
beep_pattern beep_al2;
beep_pattern beep_al3;
beep_pattern beep_ok;
QString path_xls;
QString path_bmp;
QString path_db_backup;
QString path_db;

std::int32_t find_station_by_can_id(std::int32_t can_id) {
    for (std::int32_t i = 0; is_station_index(i); ++i) {
        if (stations[i].can_id == can_id) {
            return i;
        }
    }
    return -1;
}

bool is_station_index(std::int32_t index) {
    // The sign is tested first, since -1 cast to std::size_t would become a huge number.
    return index >= 0 && index < station_count && static_cast<std::size_t>(index) < stations.size();
}

void reset_station_state() {
    stations.clear();
    station_count = 0;
    selected_station = 0;
    selected_scale_number = 0;
    poll_busy = false;
    com_port_name.clear();
    beep_al1 = {};
    beep_al2 = {};
    beep_al3 = {};
    beep_ok = {};
    path_xls.clear();
    path_bmp.clear();
    path_db_backup.clear();
    path_db.clear();
}

} // namespace quilm
