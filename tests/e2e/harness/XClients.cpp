// The clients' ids through xcb-res: each client's local process id, as the
// server read it from its socket.
#include "XClients.h"

#include <xcb/res.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

int ConnectionsOfProcess(const std::string& displayName, pid_t pid) {
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> c(
        xcb_connect(displayName.c_str(), nullptr), xcb_disconnect);
    if (xcb_connection_has_error(c.get()))
        throw std::runtime_error("cannot open display " + displayName);
    xcb_res_client_id_spec_t everyClient{XCB_NONE, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    const std::unique_ptr<xcb_res_query_client_ids_reply_t, void (*)(void*)> reply(
        xcb_res_query_client_ids_reply(c.get(), xcb_res_query_client_ids(c.get(), 1, &everyClient),
                                       nullptr),
        std::free);
    if (!reply) throw std::runtime_error("the X server has no X-Resource extension");
    // Only process ids were asked for: each value is one, and a client whose
    // process the server could not tell has none.
    int count = 0;
    for (auto id = xcb_res_query_client_ids_ids_iterator(reply.get()); id.rem;
         xcb_res_client_id_value_next(&id)) {
        if (xcb_res_client_id_value_value_length(id.data) < 1) continue;
        if (static_cast<pid_t>(*xcb_res_client_id_value_value(id.data)) == pid) ++count;
    }
    return count;
}
