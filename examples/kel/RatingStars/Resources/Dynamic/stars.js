// stars.js: one click sets the answer of the question shown.
(function () {
  var box = document.getElementById("kel-stars-!!CurrentKEL.InstanceId!!");
  var stars = box.querySelectorAll(".star");
  stars.forEach(function (star, i) {
    star.addEventListener("click", function () {
      stars.forEach(function (s, j) { s.classList.toggle("on", j <= i); });
      box.querySelector("input").value = star.getAttribute("data-code");
    });
  });
})();
