package android.view;

import tarnwick.host.HostCalls;

/** The platform's view root: the one method the library calls on it. */
public class ViewRoot {
    /** Throws when the answer "ViewRoot.setProcessPositionEvents" is set to "throw". */
    public void setProcessPositionEvents(boolean enable) {
        HostCalls.record("ViewRoot.setProcessPositionEvents", enable);
        if ("throw".equals(HostCalls.text("ViewRoot.setProcessPositionEvents", "")))
            throw new IllegalStateException("setProcessPositionEvents refused");
    }
}
