function [v N D] = RateLaw(K, C)
% Steady-state velocity of the step 4 -> 1 (its net flux), per unit of total enzyme: v = N/D.
% Rapid equilibrium: the fast links 1:2, 1:3, 2:4, 3:4 stay at equilibrium, so that within each
%   segment of forms they join (1, 2, 3, 4) a form's share is its equilibrium weight; the slow
%   lines set the segments' steady state. The weights: 1: k2*k4*k6, 2: k1*A*k6*k4, 3: k3*B*k2*k6,
%   4: k5*B*k1*A*k4. The fast link 3:4 closes a cycle of fast links: detailed balance fixes its
%   ratio from the others', and its constants (k7, k8) do not enter.
% K(i) is the rate constant of line i of the mechanism file; a name on several lines takes the
%   value of its first line.
%   K(1) = k1    line 1: 1 2 k1*A
%   K(2) = k2    line 2: 2 1 k2
%   K(3) = k3    line 3: 1 3 k3*B
%   K(4) = k4    line 4: 3 1 k4
%   K(5) = k5    line 5: 2 4 k5*B
%   K(6) = k6    line 6: 4 2 k6
%   K(7) = k7    line 7: 3 4 k7*A
%   K(8) = k8    line 8: 4 3 k8
%   K(9) = kcat    line 9: 4 1 kcat
% C(j) is the concentration of a species, in order of first appearance.
%   C(1) = A
%   C(2) = B
% N and D are sums over concentration monomials, by degree and then by name (digits as numbers);
%   each coefficient is a polynomial in the rate constants, factored where it has at most 48 terms
%   and written expanded above.
% No Haldane relation: the numerator has terms of one sign only, so the reaction runs one way (a
%   step listed one way only) and has no equilibrium.
k1 = K(1);
k2 = K(2);
k3 = K(3);
k4 = K(4);
k5 = K(5);
k6 = K(6);
k7 = K(7);
k8 = K(8);
kcat = K(9);
A = C(1);
B = C(2);
N_A_B = k1*k4*k5*kcat;
D_1 = k2*k4*k6;
D_A = k1*k4*k6;
D_B = k2*k3*k6;
D_A_B = k1*k4*k5;
N = N_A_B*A*B;
D = D_1 + D_A*A + D_B*B + D_A_B*A*B;
v = N/D;
end
