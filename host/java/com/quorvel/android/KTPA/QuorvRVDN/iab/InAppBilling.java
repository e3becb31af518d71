package com.quorvel.android.KTPA.QuorvRVDN.iab;

import android.os.Bundle;

/** The host's billing class: the library's exports for it. */
public final class InAppBilling {
    private InAppBilling() {}

    public static native void nativeInit(Object context);

    public static native void nativeSetContext(Object context);

    public static native void nativeSetIABObject(Object billing);

    public static native Bundle nativeSendData(Bundle message);
}
