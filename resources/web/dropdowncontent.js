// Drop-down panels of Shelvio's exported web page.
//
// The page writes, for each disc, a title link and after it a hidden panel whose id is the
// link's rel attribute, then calls
//     dropdowncontent.init(linkId, "right-bottom", 500);
// The panel then opens next to the link when the pointer rests on the link for the delay,
// when the link gets keyboard focus, or on the first tap of a touch screen (a second tap
// follows the link). It closes when the pointer has left both link and panel, when focus
// moves elsewhere, on Escape, or when another panel opens. A page with a missing link or
// panel stays usable: that entry is simply left alone.
"use strict";

var dropdowncontent = (function () {
    // Time the pointer has to cross the gap between link and panel before the panel closes.
    var HIDE_GRACE_MS = 250;

    // The one panel open at a time: { link, panel, hide(moveFocus) } or null.
    var openEntry = null;
    var documentListening = false;

    function isShown(panel) {
        return panel.style.visibility === "visible";
    }

    function contains(element, node) {
        return !!node && (element === node || element.contains(node));
    }

    // Reads the position words; anything unknown means right-bottom, the page's default.
    function parsePosition(position) {
        var words = String(position || "").toLowerCase().split("-");
        return {
            toLeft: words.indexOf("left") !== -1,
            above: words.indexOf("top") !== -1,
        };
    }

    function parseDelay(delayMs) {
        var delay = Number(delayMs);
        return Number.isFinite(delay) && delay > 0 ? delay : 0;
    }

    // The first of the two places that keeps the panel's extent inside 0..limit, or the first
    // one moved just far enough to fit (to the start when the panel is larger than the window).
    function fit(preferred, alternative, extent, limit) {
        if (preferred >= 0 && preferred + extent <= limit) return preferred;
        if (alternative >= 0 && alternative + extent <= limit) return alternative;
        return Math.max(0, Math.min(preferred, limit - extent));
    }

    // Places the panel beside the link, in page coordinates, inside the window where it fits:
    // when it would run off one side it goes to the other side of the link.
    function place(link, panel, where) {
        var linkBox = link.getBoundingClientRect();
        var width = panel.offsetWidth;
        var height = panel.offsetHeight;
        var viewWidth = document.documentElement.clientWidth || window.innerWidth;
        var viewHeight = document.documentElement.clientHeight || window.innerHeight;

        var right = linkBox.right;
        var leftOf = linkBox.left - width;
        var below = linkBox.bottom;
        var aboveOf = linkBox.top - height;
        var left = where.toLeft ? fit(leftOf, right, width, viewWidth)
                                : fit(right, leftOf, width, viewWidth);
        var top = where.above ? fit(aboveOf, below, height, viewHeight)
                              : fit(below, aboveOf, height, viewHeight);

        // The panel's coordinates count from its offset parent (the page when nothing around
        // it is positioned).
        var originX = window.scrollX;
        var originY = window.scrollY;
        var parent = panel.offsetParent;
        if (parent && parent !== document.body && parent !== document.documentElement) {
            var parentBox = parent.getBoundingClientRect();
            originX = -parentBox.left - parent.clientLeft + parent.scrollLeft;
            originY = -parentBox.top - parent.clientTop + parent.scrollTop;
        }
        panel.style.left = Math.round(left + originX) + "px";
        panel.style.top = Math.round(top + originY) + "px";
    }

    // Escape closes the open panel; a tap or click elsewhere on the page does too.
    function listenOnDocument() {
        if (documentListening) return;
        documentListening = true;
        document.addEventListener("keydown", function (event) {
            if (event.key !== "Escape" && event.key !== "Esc") return;
            if (!openEntry) return;
            openEntry.hide(true);
        });
        document.addEventListener("pointerdown", function (event) {
            if (!openEntry) return;
            if (contains(openEntry.link, event.target) || contains(openEntry.panel, event.target))
                return;
            openEntry.hide(false);
        });
    }

    function init(linkId, position, delayMs) {
        var link = document.getElementById(String(linkId));
        if (!link) return;
        var panel = document.getElementById(link.getAttribute("rel") || "");
        if (!panel || panel === link) return;

        var where = parsePosition(position);
        var delay = parseDelay(delayMs);
        var showTimer = 0;
        var hideTimer = 0;
        var entry = { link: link, panel: panel };
        // Whether the panel was open when the current tap began, and what kind of pointer
        // pressed the link last.
        var openAtPress = false;
        var pressPointer = "";
        var focusingLink = false;

        function cancelTimers() {
            clearTimeout(showTimer);
            clearTimeout(hideTimer);
            showTimer = hideTimer = 0;
        }

        function show() {
            cancelTimers();
            if (openEntry && openEntry !== entry) openEntry.hide(false);
            place(link, panel, where);
            panel.style.visibility = "visible";
            openEntry = entry;
        }

        // moveFocus: when focus is inside the panel, it goes back to the link, so the keyboard
        // user keeps their place instead of landing at the top of the page.
        entry.hide = function (moveFocus) {
            cancelTimers();
            var focusInPanel = contains(panel, document.activeElement);
            panel.style.visibility = "hidden";
            if (openEntry === entry) openEntry = null;
            if (moveFocus && focusInPanel) {
                focusingLink = true;
                link.focus();
                focusingLink = false;
            }
        };

        function pointerEntered(event) {
            if (event.pointerType === "touch") return;
            clearTimeout(hideTimer);
            hideTimer = 0;
            if (isShown(panel) || showTimer) return;
            if (event.currentTarget !== link) return;
            showTimer = setTimeout(show, delay);
        }

        function pointerLeft(event) {
            if (event.pointerType === "touch") return;
            if (contains(link, event.relatedTarget) || contains(panel, event.relatedTarget)) return;
            clearTimeout(showTimer);
            showTimer = 0;
            if (!isShown(panel) || hideTimer) return;
            hideTimer = setTimeout(function () {
                entry.hide(false);
            }, HIDE_GRACE_MS);
        }

        function focusLeft(event) {
            var next = event.relatedTarget;
            if (contains(link, next) || contains(panel, next)) return;
            if (isShown(panel)) entry.hide(false);
        }

        link.addEventListener("pointerenter", pointerEntered);
        link.addEventListener("pointerleave", pointerLeft);
        panel.addEventListener("pointerenter", pointerEntered);
        panel.addEventListener("pointerleave", pointerLeft);

        link.addEventListener("focus", function () {
            if (!focusingLink) show();
        });
        link.addEventListener("blur", focusLeft);
        panel.addEventListener("focusout", focusLeft);

        // A tap on a closed panel's link opens the panel instead of following the link; the
        // state is taken at the press, before the focus that the press gives the link opens it.
        link.addEventListener("pointerdown", function (event) {
            pressPointer = event.pointerType;
            openAtPress = isShown(panel);
        });
        link.addEventListener("click", function (event) {
            var tapped = pressPointer === "touch";
            pressPointer = "";
            if (!tapped || openAtPress) return;
            event.preventDefault();
            show();
        });

        listenOnDocument();
    }

    return { init: init };
})();
