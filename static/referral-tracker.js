// Referral page views (Reditus): loads the vendor's tracker for the configured customer.
// Inert when the build gives no customer identifier.
(function () {
  var script = document.currentScript;
  var customer = script && script.getAttribute('data-customer');
  if (!customer || customer.charAt(0) === '%') return;
  window.gr =
    window.gr ||
    function () {
      (window.gr.q = window.gr.q || []).push(arguments);
    };
  var tag = document.createElement('script');
  tag.async = true;
  tag.src = 'https://tracking.getreditus.com/scripts/grtrk.js';
  tag.onload = function () {
    window.gr('track', 'pageview');
  };
  tag.setAttribute('data-customer', customer);
  document.head.appendChild(tag);
  window.gr('initCustomer', customer);
})();
