package org.pelrova.ambertide;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

// Stand-in for the game's activity: the static methods the library calls,
// recording each call, and the library's two native methods.
public final class Ambertide {
    public static final List<String> calls = new ArrayList<>();
    public static final List<List<String>> productInfo = new ArrayList<>();
    public static final List<List<String>> payments = new ArrayList<>();
    public static final List<String> quitThreads = new ArrayList<>();
    public static boolean musicEnabled = true;
    public static boolean throwOnQuit = false;

    private Ambertide() {}

    public static synchronized void logInGame() {
        calls.add("logInGame");
    }

    public static synchronized void quitGame() {
        calls.add("quitGame");
        quitThreads.add(Thread.currentThread().getName());
        if (throwOnQuit) {
            throwOnQuit = false;
            throw new IllegalStateException("quit refused");
        }
    }

    public static synchronized void setProductInfo(String name, String ingots, String price, String rate) {
        calls.add("setProductInfo");
        productInfo.add(Arrays.asList(name, ingots, price, rate));
    }

    public static synchronized void pay(String appuserName, String appuserId, String appOrderId,
                                        String accessToken, String channelUserId) {
        calls.add("pay");
        payments.add(Arrays.asList(appuserName, appuserId, appOrderId, accessToken, channelUserId));
    }

    public static synchronized boolean isMusicEnabled() {
        calls.add("isMusicEnabled");
        return musicEnabled;
    }

    public static synchronized int count(String method) {
        int n = 0;
        for (String call : calls) {
            if (call.equals(method)) n++;
        }
        return n;
    }

    public static native void sendMSG(String path);

    public static native void updateMoney();
}
