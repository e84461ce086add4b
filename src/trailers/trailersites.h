#pragma once

#include <QString>

// The trailer index and the trailer sites its pages lead to. Each is a settings value with a
// built-in default, so a user can follow a site that moves and tests can point at a server on
// 127.0.0.1.
struct TrailerSite {
    QString url;  // scheme and host without a trailing "/": "https://www.videodetective.com"

    // The address without its scheme: "www.videodetective.com", "127.0.0.1:8080" (the port
    // kept, so that sites on one machine stay apart).
    QString host() const;
    // What links to the site are known by: the host without a leading "www."
    // ("videodetective.com", "127.0.0.1:8080").
    QString domain() const;
};

struct TrailerSites {
    TrailerSite index;           // the trailer index (IMDb) and its own players
    TrailerSite videoDetective;  // Video Detective
    TrailerSite totalEClips;     // Total eClips
    TrailerSite trailerHost;     // the further trailer host

    // The sites as the settings name them now.
    static TrailerSites FromSettings();
};
