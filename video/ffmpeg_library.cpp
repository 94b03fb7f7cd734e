/*
 * Opens four FFmpeg libraries at run time and fills a table of function pointers from them. Open
 * does the work and stops at the first library it cannot load; Ffmpeg keeps its result in a
 * static. A failure is therefore kept too, and later calls do not try again.
 */
#include "video/ffmpeg_library.h"

#include "common/library_binder.h"

namespace tarvo {

namespace {

// Dependencies first, so that each library finds the ones it needs already loaded.
SystemEntries<FfmpegLibrary> Open() {
    SystemEntries<FfmpegLibrary> o;
    struct Library {
        const char *name;
        unsigned major;
        std::string what;
        void *handle = nullptr;
    } avutil{"libavutil", LIBAVUTIL_VERSION_MAJOR}, swscale{"libswscale", LIBSWSCALE_VERSION_MAJOR},
        avcodec{"libavcodec", LIBAVCODEC_VERSION_MAJOR},
        avformat{"libavformat", LIBAVFORMAT_VERSION_MAJOR};
    for (Library *l : {&avutil, &swscale, &avcodec, &avformat}) {
        const std::string file = std::string(l->name) + ".so." + std::to_string(l->major);
        l->what = "FFmpeg's library " + file;
        l->handle = OpenSystemLibrary(file, l->what, o.error);
        if (!l->handle)
            return o;
    }
// The first column of the entry list selects one of the local structs above, so their names must
// match that column; the second names both the symbol and the member.
#define TARVO_FFMPEG_FIND(lib, entry)                                                              \
    FindSystemEntry(lib.handle, #entry, o.entries.entry, lib.what, o.error);
    TARVO_FFMPEG_ENTRIES(TARVO_FFMPEG_FIND)
#undef TARVO_FFMPEG_FIND
    return o;
}

} // namespace

const FfmpegLibrary *Ffmpeg(std::string *error) {
    static const SystemEntries<FfmpegLibrary> opened = Open();
    return opened.Usable(error);
}

} // namespace tarvo
