// The globe viewer link: a desktop globe viewer as a second view of the simulation, its camera
// following the vehicle (in Tracking mode the tracked object) after every redraw, and the whole
// simulation copied into it as a KML document.
//
// The viewer is reached through GlobeViewer. The program's own one is a KML network link: the
// link file (GlobeLink.kml) in the user's runtime folder holds two network links, "Camera"
// (refreshed every second, flying to its view) to a camera file whose LookAt the follow call
// rewrites, and "Simulation" (refreshed every few seconds) to the simulation file that sending
// the document writes. Connecting writes the three files and opens the link file once through
// LinkHooks.OpenDocument; any viewer that reads network links then follows. Only these three
// files are ever written, each through a temporary file moved over the old one, so a viewer
// never reads half a file.
//
// The main window's item mnPanelsGE (the check "mnPanelsGoogleEarth", settings key
// "GoogleEarth") is the link's state as the user sees it. The program cannot see a viewer the
// user closed; a check mark restored from the settings is cleared by the first follow call,
// since no viewer was connected in this run.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// The viewer's camera: a LookAt in degrees and metres over the body (5 the Earth, 6 the Moon,
// 11 Mars). tilt is KML's: 0 straight down, at most 90.
struct GlobeCamera {
    int32_t body = 5;
    double latitude = 0, longitude = 0, altitude = 0;
    double range = 0, tilt = 0, heading = 0;
};

class GlobeViewer {
public:
    virtual ~GlobeViewer() = default;
    // Starts the viewer on the link; false when there is no viewer (nothing changes then).
    virtual bool Connect() = 0;
    // Whether Connect succeeded in this run and no Disconnect followed.
    virtual bool Connected() const = 0;
    virtual void Disconnect() = 0;
    // Hands the viewer the document (UTF-8 in the builder's byte form, as WriteKml builds it).
    virtual void LoadKml(const std::string &document) = 0;
    virtual void MoveCamera(const GlobeCamera &camera) = 0;
};

// The network-link viewer on the files of folder (created when missing). clock gives seconds
// (Clock when null); the camera file is rewritten only when its text changes and at most every
// kCameraInterval seconds.
class NetworkLinkViewer : public GlobeViewer {
public:
    static constexpr double kCameraInterval = 0.25;
    static constexpr int32_t kSimulationRefresh = 5; // s

    explicit NetworkLinkViewer(std::string folder, double (*clock)() = nullptr);

    bool Connect() override;
    bool Connected() const override { return connected_; }
    void Disconnect() override { connected_ = false; }
    void LoadKml(const std::string &document) override;
    void MoveCamera(const GlobeCamera &camera) override;

    std::string LinkFile() const { return folder_ + "GlobeLink.kml"; }
    std::string CameraFile() const { return folder_ + "GlobeCamera.kml"; }
    std::string SimulationFile() const { return folder_ + "GlobeSimulation.kml"; }
    int32_t CameraWrites() const { return cameraWrites_; }

private:
    std::string folder_;
    double (*clock_)();
    bool connected_ = false;
    std::string cameraText_;
    double cameraClock_ = 0;
    int32_t cameraWrites_ = 0;
};

// The camera file's text for the camera.
std::string GlobeCameraKml(const GlobeCamera &camera);
// The link file's text.
std::string GlobeLinkKml();

// The camera of the present: the body by the main view's RelativeTo (5, 6, 11), else by
// ReferenceBody (6, 11, else the Earth); the vehicle over it, or in Tracking mode the "Tracking"
// end's last fix; range the main view's Distance; heading Yaw and tilt -90 - Pitch (made
// positive, at most 90) in the Tactic follow mode and in Tracking mode, else 0 and 0.
GlobeCamera GlobeCameraNow();

// $XDG_RUNTIME_DIR/tarvo/, else the user's cache folder's tarvo/ ($XDG_CACHE_HOME, ~/.cache).
std::string GlobeLinkFolder();

// The viewer the link drives; null restores the network-link viewer in GlobeLinkFolder.
void SetGlobeViewer(GlobeViewer *viewer);
GlobeViewer &CurrentGlobeViewer();

// 1 toggles by the check mark, 2 connects and moves the camera, 6 sends the document
// (connecting first, without moving the camera), -1 follows (or, with no viewer connected in
// this run, clears the check mark), any other value disconnects. A viewer that cannot be
// started leaves the check mark as it was.
void GoogleEarthLink(int32_t command);

} // namespace tarvo
