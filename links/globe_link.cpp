/*
 * Drives a globe viewer from the simulation: GoogleEarthLink turns a command into calls on the
 * current GlobeViewer and keeps the check mark in step with it. NetworkLinkViewer implements that
 * interface with files alone, so connecting means writing them and opening the link file, and
 * later updates only rewrite the camera or simulation file for the viewer to pick up on its next
 * refresh. GlobeCameraNow computes the view from the main view and the vehicle or tracked object,
 * and GlobeCameraKml writes it as a LookAt.
 */
#include "links/globe_link.h"

#include "common/calendar.h"
#include "common/files.h"
#include "common/number_format.h"
#include "common/text_builder.h"
#include "links/kml_text.h"
#include "links/link_hooks.h"
#include "links/simulation_kml.h"
#include "startup/link_settings.h"
#include "startup/window_model.h"
#include "state/environment.h"
#include "state/tracks.h"
#include "state/views.h"
#include "world/bodies.h"
#include "world/geodesy.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace tarvo {

namespace {

constexpr double kRadian = 0.0174532925199433;
const char *const kCheck = "mnPanelsGoogleEarth";

// A value the conversion could not give is written as 0, so the file stays a document.
std::string Number(double x) {
    return FormatNumber(std::isfinite(x) ? x : 0, "0.000000");
}

const char *BodyHint(int32_t body) {
    return body == CodeMoon   ? " hint=\"target=moon\""
           : body == CodeMars ? " hint=\"target=mars\""
                              : "";
}

std::string Root(int32_t body) {
    return std::string("<kml xmlns=\"http://www.opengis.net/kml/2.2\"") + BodyHint(body) + ">";
}

constexpr const char *kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

// A valid document without content, written at connection time so that both network links find a
// file before any camera or simulation has been sent.
std::string EmptyDocument() {
    return kHead + Root(CodeEarth) + "<Document/></kml>\r\n";
}

std::string NetworkLink(const char *name, const char *file, int32_t seconds, bool fly) {
    return std::string("<NetworkLink><name>") + name + "</name>" +
           (fly ? "<flyToView>1</flyToView>" : "") + "<Link><href>" + file +
           "</href><refreshMode>onInterval</refreshMode><refreshInterval>" +
           std::to_string(seconds) + "</refreshInterval></Link></NetworkLink>\r\n";
}

bool MakeFolder(const std::string &folder) {
    if (folder.empty())
        return false;
    ::mkdir(folder.c_str(), 0700);
    return FileExists(folder);
}

std::unique_ptr<GlobeViewer> &DefaultViewer() {
    static std::unique_ptr<GlobeViewer> viewer;
    return viewer;
}
GlobeViewer *ChosenViewer = nullptr;

void Camera(GlobeViewer &viewer) {
    viewer.MoveCamera(GlobeCameraNow());
}

void SendDocument(GlobeViewer &viewer) {
    // Append("") adds nothing and is called for the text it returns, the document WriteKml has
    // just built. When WriteKml fails, the viewer keeps what it had.
    if (WriteKml(true, true))
        viewer.LoadKml(Append(""));
}

void Disconnect(GlobeViewer &viewer) {
    viewer.Disconnect();
    Check(kCheck).SetChecked(false);
}

void Connect(GlobeViewer &viewer, int32_t command) {
    if (!viewer.Connect())
        return;
    Check(kCheck).SetChecked(true);
    if (command == 6)
        SendDocument(viewer);
    else
        Camera(viewer);
}

} // namespace

// The file names are relative, so the viewer looks for them beside the link file. They must stay
// equal to those in SimulationFile and CameraFile, or the links would point at nothing.
std::string GlobeLinkKml() {
    return std::string(kHead) + Root(CodeEarth) + "<Document><name>Tarvo</name>\r\n" +
           NetworkLink("Simulation", "GlobeSimulation.kml", NetworkLinkViewer::kSimulationRefresh,
                       false) +
           NetworkLink("Camera", "GlobeCamera.kml", 1, true) + "</Document></kml>\r\n";
}

std::string GlobeCameraKml(const GlobeCamera &c) {
    return std::string(kHead) + Root(c.body) + "<Document><name>Camera</name><LookAt>" +
           "<longitude>" + Number(c.longitude) + "</longitude><latitude>" + Number(c.latitude) +
           "</latitude><altitude>" + Number(c.altitude) + "</altitude><heading>" +
           Number(c.heading) + "</heading><tilt>" + Number(c.tilt) + "</tilt><range>" +
           Number(c.range) + "</range><altitudeMode>absolute</altitudeMode></LookAt>" +
           "</Document></kml>\r\n";
}

NetworkLinkViewer::NetworkLinkViewer(std::string folder, double (*clock)())
    : folder_(std::move(folder)), clock_(clock ? clock : Clock) {
    if (!folder_.empty() && folder_.back() != '/')
        folder_ += '/';
}

bool NetworkLinkViewer::Connect() {
    if (connected_)
        return true;
    if (!MakeFolder(folder_) || !WriteTextIfChanged(LinkFile(), GlobeLinkKml()))
        return false;
    // Files left from an earlier connection are kept, so the viewer may first show their old
    // contents until the next document or camera is written.
    if (!FileExists(SimulationFile()))
        WriteAllText(SimulationFile(), EmptyDocument());
    if (!FileExists(CameraFile()))
        WriteAllText(CameraFile(), EmptyDocument());
    // Opened last, when all three files exist. connected_ is set only after this succeeds, so a
    // failed start can simply be tried again.
    if (!LinkHooks.OpenDocument || !LinkHooks.OpenDocument(LinkFile()))
        return false;
    connected_ = true;
    return true;
}

void NetworkLinkViewer::LoadKml(const std::string &document) {
    WriteTextIfChanged(SimulationFile(), document);
}

void NetworkLinkViewer::MoveCamera(const GlobeCamera &camera) {
    std::string text = GlobeCameraKml(camera);
    if (text == cameraText_)
        return;
    const double now = clock_();
    // A camera that comes too early is dropped, not queued: with calls at 10.00, 10.10 and 10.26 s
    // the first and third are written. A clock that has gone backwards does not block writing,
    // which would otherwise stall until the old time was reached again.
    if (cameraWrites_ > 0 && now - cameraClock_ < kCameraInterval && now >= cameraClock_)
        return;
    if (!WriteAllText(CameraFile(), text))
        return;
    // Remembered only after a successful write, so a failed one is tried again on the next call
    // even if the camera has not moved.
    cameraText_ = std::move(text);
    cameraClock_ = now;
    ++cameraWrites_;
}

GlobeCamera GlobeCameraNow() {
    GlobeCamera c;
    const int32_t relative = MainView.RelativeTo;
    if (relative == CodeEarth || relative == CodeMoon || relative == CodeMars)
        c.body = relative;
    else
        c.body = ReferenceBody == CodeMoon || ReferenceBody == CodeMars ? ReferenceBody : CodeEarth;
    double latitude = 0, longitude = 0, altitude = 0;
    CartesianToGeodetic(BodyByCode(c.body), latitude, longitude, altitude, 0, 0, 0, true);
    const bool tracking = LinkMode == 1;
    if (tracking) {
        const TrackingEndState &end = TrackingEndStates[0];
        // Replaces the vehicle's position by the tracked object's; the body chosen above stays the
        // same.
        latitude = end.Latitude, longitude = end.Longitude, altitude = end.Altitude;
    }
    c.latitude = latitude / kRadian;
    c.longitude = longitude / kRadian;
    c.altitude = altitude;
    c.range = MainView.Distance;
    if (tracking || MainView.Follow == FollowTactic) {
        // A Pitch of -90 gives tilt 0, -60 gives 30 and 0 gives 90; a Pitch of 30 would give 120
        // and is held at 90.
        c.tilt = std::min(std::abs(-90 - MainView.Pitch), 90.0);
        c.heading = MainView.Yaw;
    }
    return c;
}

std::string GlobeLinkFolder() {
    for (const char *name : {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME"}) {
        const char *value = std::getenv(name);
        // Only absolute paths are accepted, so an unset, empty or relative variable passes on to
        // the next choice. With no usable HOME either, the result is empty, MakeFolder refuses it
        // and connecting fails.
        if (value && value[0] == '/')
            return std::string(value) + "/tarvo/";
    }
    const char *home = std::getenv("HOME");
    return home && home[0] == '/' ? std::string(home) + "/.cache/tarvo/" : std::string();
}

// The viewer is not owned here: the caller must keep it alive until another one, or null, is set.
void SetGlobeViewer(GlobeViewer *viewer) {
    ChosenViewer = viewer;
}

GlobeViewer &CurrentGlobeViewer() {
    if (ChosenViewer)
        return *ChosenViewer;
    auto &viewer = DefaultViewer();
    // Created on first use and kept afterwards, so the folder is taken from the environment once
    // and the connection state survives between calls.
    if (!viewer)
        viewer = std::make_unique<NetworkLinkViewer>(GlobeLinkFolder());
    return *viewer;
}

void GoogleEarthLink(int32_t command) {
    GlobeViewer &viewer = CurrentGlobeViewer();
    // Without a connection this still calls Disconnect, for its effect on the check mark.
    if (command == -1) {
        if (viewer.Connected())
            Camera(viewer);
        else
            Disconnect(viewer);
        return;
    }
    if (command == 6) {
        if (viewer.Connected())
            SendDocument(viewer);
        else
            Connect(viewer, command);
        return;
    }
    // The toggle goes by the check mark, not by Connected(): a mark restored from the settings
    // turns the first click into a disconnect unless a follow call has cleared it.
    if (command == 1)
        command = Check(kCheck).Checked() ? 3 : 2;
    if (command == 2)
        Connect(viewer, command);
    else
        Disconnect(viewer);
}

} // namespace tarvo
