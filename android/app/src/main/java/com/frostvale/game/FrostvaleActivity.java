package com.frostvale.game;

import android.content.Context;
import android.content.pm.PackageManager;
import android.net.ConnectivityManager;
import android.net.Network;
import android.net.NetworkCapabilities;
import android.content.res.AssetManager;
import android.os.Bundle;
import android.util.Log;

import java.io.BufferedReader;
import java.io.File;
import java.io.FileOutputStream;
import java.io.FileReader;
import java.io.FileWriter;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

import org.libsdl.app.SDLActivity;

/**
 * The game's activity: SDL2's, with the game's libraries, and the game's files unpacked from
 * the APK before the native side starts.
 *
 * The game reads its scenes, pictures, sounds and font as ordinary files, relative to the
 * folder it starts in; the native entry changes to the app's internal storage (where
 * SDL_GetPrefPath also puts the save file), so the files are copied there once per install
 * or update. The save file is never touched.
 */
public class FrostvaleActivity extends SDLActivity {
    private static final String TAG = "Frostvale";
    private static final String[] UNPACKED = {"content", "sounds", "fonts"};
    private static final String STAMP = "unpacked.stamp";

    @Override
    protected String[] getLibraries() {
        // SDL2 first: libmain links against it. SDL2_image, SDL2_ttf and SDL2_mixer are linked
        // into libmain statically (see android/CMakeLists.txt).
        return new String[] {"SDL2", "main"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        unpackGameFiles();
        super.onCreate(savedInstanceState);
    }

    /**
     * Whether the internet is reachable, for the offline notice and the adverts. Android 10 and
     * later forbid apps to read /proc/net/route, so the native side asks here instead (through
     * JNI, at most a few times a second): the active network has internet and is validated. A
     * network state query, never a network request.
     */
    public static boolean internetReachable() {
        Context context = getContext();
        if (context == null) return false;
        ConnectivityManager cm =
                (ConnectivityManager) context.getSystemService(Context.CONNECTIVITY_SERVICE);
        if (cm == null) return false;
        Network active = cm.getActiveNetwork();
        if (active == null) return false;
        NetworkCapabilities caps = cm.getNetworkCapabilities(active);
        return caps != null && caps.hasCapability(NetworkCapabilities.NET_CAPABILITY_INTERNET)
                && caps.hasCapability(NetworkCapabilities.NET_CAPABILITY_VALIDATED);
    }

    private void unpackGameFiles() {
        File files = getFilesDir();
        File stamp = new File(files, STAMP);
        String installed = installStamp();
        if (installed.equals(readStamp(stamp))) return;
        try {
            for (String top : UNPACKED) {
                deleteTree(new File(files, top));
                copyAssets(getAssets(), top, files);
            }
            try (FileWriter w = new FileWriter(stamp)) {
                w.write(installed);
            }
        } catch (IOException e) {
            // The game then says which file it cannot read.
            Log.e(TAG, "cannot unpack the game's files", e);
        }
    }

    // Changes with every install and update of the APK.
    private String installStamp() {
        try {
            return Long.toString(
                    getPackageManager().getPackageInfo(getPackageName(), 0).lastUpdateTime);
        } catch (PackageManager.NameNotFoundException e) {
            return "unknown";
        }
    }

    private static String readStamp(File stamp) {
        try (BufferedReader r = new BufferedReader(new FileReader(stamp))) {
            String line = r.readLine();
            return line == null ? "" : line;
        } catch (IOException e) {
            return "";
        }
    }

    // Copies the asset file or folder `path` to the same path below `to`.
    private static void copyAssets(AssetManager assets, String path, File to) throws IOException {
        String[] children = assets.list(path);
        if (children != null && children.length > 0) {
            File dir = new File(to, path);
            if (!dir.isDirectory() && !dir.mkdirs()) throw new IOException("cannot make " + dir);
            for (String child : children) copyAssets(assets, path + "/" + child, to);
            return;
        }
        byte[] buffer = new byte[64 * 1024];
        try (InputStream in = assets.open(path);
             OutputStream out = new FileOutputStream(new File(to, path))) {
            for (int n; (n = in.read(buffer)) > 0; ) out.write(buffer, 0, n);
        }
    }

    private static void deleteTree(File f) {
        File[] children = f.listFiles();
        if (children != null) {
            for (File c : children) deleteTree(c);
        }
        if (f.exists() && !f.delete()) Log.w(TAG, "cannot delete " + f);
    }
}
